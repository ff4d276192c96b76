#pragma once

#include <QList>

class QWidget;

namespace rz {

// The controls inside `container` that Tab reaches (shown, enabled, taking the focus by Tab), in the
// window's focus order.
QList<QWidget*> tabStopsInside(const QWidget* container);
// Moves the focus one step forward or back through `stops`, wrapping at either end; from outside them
// it enters at the first (or, backwards, the last). False when there is nowhere to go.
bool cycleFocus(const QList<QWidget*>& stops, bool next);
// Puts the controls that take the focus by Tab inside each of `containers` (hidden and disabled ones
// too, for when they show) one after another in the window's focus order, container by container, each
// keeping its own order. Controls made later (a row of new buttons) otherwise join the order at its end.
void chainTabOrder(const QList<QWidget*>& containers);

} // namespace rz
