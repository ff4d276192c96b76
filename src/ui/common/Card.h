#pragma once

#include <QFrame>

namespace rz {

// A rounded white card with a soft shadow, drawn by hand (a shadow effect would re-render the card's
// children off screen on every repaint). Children are laid out inside the shadow margin.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
    static constexpr int shadowMargin = 6;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rz
