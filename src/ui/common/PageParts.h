#pragma once

#include "ui/common/Card.h"

#include <QColor>
#include <QString>
#include <functional>

class QBoxLayout;
class QLabel;

namespace rz {

class PillButton;

// Pieces the content pages share: plain labels, the back button and the big figures.
namespace PageParts {

// Where a page's back button leads: what the button says and what it does. The main window's table of
// pages decides both.
struct BackLink {
    QString label;
    std::function<void()> go;
};

// A plain-text label in the UI font; wraps when `wrap` is set.
QLabel* label(const QString& text, QWidget* parent, int pixelSize, int weight = 400,
              const QColor& color = QColor(), const QString& objectName = QString(), bool wrap = false);
// The page's back button: "arrow-left-s-line" at 20 px before the label; named "backButton".
PillButton* backButton(const QString& label, QWidget* parent);
// A page's heading (28 px bold), named "pageTitle".
QLabel* heading(const QString& text, QWidget* parent);
// The title row of a page one level down: the back button calling onBack, then the heading.
QLabel* addTitleRow(QBoxLayout* into, QWidget* parent, const QString& backLabel, std::function<void()> onBack,
                    const QString& headingText);

} // namespace PageParts

// A card with one big figure over its caption; the figure is text, so assistive technology reads
// "caption: figure" from the card.
class FigureCard : public Card {
    Q_OBJECT
public:
    FigureCard(const QString& caption, const QColor& color, const QString& objectName,
               QWidget* parent = nullptr);
    void setValue(const QString& value);
    QLabel* valueLabel() const { return m_value; }

private:
    QLabel* m_value;
    QString m_caption;
};

} // namespace rz
