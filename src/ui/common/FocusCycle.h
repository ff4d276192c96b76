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

} // namespace rz
