#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace rz {

// Remix Icon glyphs by name ("timer-line"), drawn square in a colour. A glyph that is not bundled draws
// nothing, so a missing file never breaks a page.
namespace Icons {
QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 1.0);
} // namespace Icons

} // namespace rz
