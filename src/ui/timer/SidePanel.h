#pragma once

#include <QAbstractButton>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QLineEdit;
class QStackedWidget;

namespace rz {

class Card;
class EasingBar;
class IconButton;
class PillButton;
class ThoughtList;
class TimerController;

// The display pet's picture: 72 × 72, clickable, a little larger under the pointer.
class PetPicture : public QAbstractButton {
    Q_OBJECT
public:
    explicit PetPicture(QWidget* parent = nullptr);
    void setPicture(const QString& path);
    const QString& picturePath() const { return m_path; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_path;
};

// The right-hand column of the timer page: the display pet card above the stray-thought card.
class SidePanel : public QWidget {
    Q_OBJECT
public:
    SidePanel(TimerController& controller, QWidget* parent = nullptr);
    // Redraws from the controller's state.
    void refresh();
    // The display pet a step larger (96 px instead of 72), for windows larger than 1280 × 860.
    void setLargePet(bool large);
    // The thoughts' card takes whatever height the panel is given beyond its own 380 px (on a window
    // that fills a large screen), instead of the panel keeping its fixed height.
    void setFillsHeight(bool fills);

Q_SIGNALS:
    void showMoreRequested();

private:
    void submitThought();
    void updateSendEnabled();

    TimerController& m_controller;
    QVBoxLayout* m_column;
    QWidget* m_thoughtCard;
    PetPicture* m_picture;
    QLabel* m_petName;
    QLabel* m_petLine;
    EasingBar* m_xpBar;
    ThoughtList* m_list;
    QLabel* m_empty;
    IconButton* m_plus;
    QLineEdit* m_input;
    IconButton* m_send;
};

} // namespace rz
