#pragma once

#include <QFrame>

class QPainter;

namespace rz {

// A rounded white card with a soft shadow, drawn by hand (a shadow effect would re-render the card's
// children off screen on every repaint). Children are laid out inside the shadow margin.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
    static constexpr int shadowMargin = 6;
    // The card's look over a widget's rectangle, for widgets that are cards of another kind (buttons).
    static void paintCard(QPainter& p, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rz
