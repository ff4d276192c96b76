#pragma once

#include <QAbstractButton>
#include <QString>

class QLabel;

namespace rz {

// A button that also answers Enter, like Space, while it has the focus; repainted on hover.
class KeyButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit KeyButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A card that is one button as a whole (today's card, the data card).
class CardButton : public KeyButton {
    Q_OBJECT
public:
    explicit CardButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The duration row: a label on the left, the value on the right, the whole row a button.
class ValueRow : public KeyButton {
    Q_OBJECT
public:
    ValueRow(const QString& label, QWidget* parent = nullptr);
    void setValue(const QString& value);
    QString value() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_value;
};

// A card's badge: the icon on a soft square of its colour.
QLabel* makeBadge(const QString& icon, const QColor& color, QWidget* parent);

// The data card's decoration: four fixed bars that show no data.
class BarDecoration : public QWidget {
    Q_OBJECT
public:
    explicit BarDecoration(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {160, 72}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rz
