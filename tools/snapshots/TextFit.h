#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace rz::snapshots {

// The texts of a window that do not fit their control: a label narrower (or, wrapped, shorter) than its
// text, a button narrower than its label. Each as "<class> '<text>': needs W×H, has W×H". Hidden
// controls and those outside the window's visible part are skipped.
QStringList textsOutsideTheirControl(QWidget* window);

} // namespace rz::snapshots
