#pragma once

#include <QWidget>

namespace rz::Hover {

// The one hover behaviour of the controls we paint: the widget is repainted whenever the pointer enters
// or leaves it, and its paintEvent asks underMouse(). Set here rather than left to the style.
inline void repaintOnHover(QWidget* widget) {
    widget->setAttribute(Qt::WA_Hover);
}

} // namespace rz::Hover
