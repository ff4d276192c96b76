#pragma once

#include <QPixmap>
#include <QString>

namespace rz {

// Pictures by the path the pages use ("/images/fireChicken/egg.png"), scaled to a square box and kept
// once loaded. A missing or unreadable file gives a neutral placeholder of the same size.
namespace Pictures {
QPixmap square(const QString& path, int size, qreal devicePixelRatio);
} // namespace Pictures

} // namespace rz
