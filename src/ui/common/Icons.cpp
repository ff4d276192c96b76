/*
 * Turns a named SVG glyph into a square pixmap of one colour. pixmap answers from a cache shared
 * by all callers; on a miss it looks up the file, renders it at device resolution, tints it and
 * stores the result.
 */
#include "ui/common/Icons.h"

#include "core/AppPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace rz::Icons {

namespace {

QString iconFile(const QString& name) {
    // Bundled glyphs lie in icons/remix/; a tree laid out like the glyph package also works.
    const QString flat = assetPath(QStringLiteral("icons/remix/") + name + QStringLiteral(".svg"));
    if (QFile::exists(flat))
        return flat;
    // Reached only when the flat path has no such file; the first match in any subfolder wins.
    QDirIterator it(assetPath(QStringLiteral("icons")), {name + QStringLiteral(".svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

} // namespace

QPixmap pixmap(const QString& name, int size, const QColor& color, qreal dpr) {
    static QHash<QString, QPixmap> cache;
    // Everything that alters the pixels is in the key, so one glyph in two colours or at two pixel
    // ratios takes two entries.
    const QString key = name + QLatin1Char('|') + QString::number(size) + QLatin1Char('|') +
                        color.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(dpr);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const int px = qMax(1, qRound(size * dpr));
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    const QString file = iconFile(name);
    if (!file.isEmpty()) {
        QSvgRenderer renderer(file);
        if (renderer.isValid()) {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            renderer.render(&p, QRectF(0, 0, px, px));
            // Tint: keep the glyph's coverage, take the colour of the text.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(pm.rect(), color);
        }
    }
    // Set after painting, because the painter would otherwise count in logical units and the
    // px-sized rectangle would overshoot. Size 20 at ratio 1.5 is 30 pixels that lay out as 20.
    pm.setDevicePixelRatio(dpr);
    // A glyph without a usable file is stored as well, as a transparent pixmap, so later calls do
    // not search the disk again.
    cache.insert(key, pm);
    return pm;
}

} // namespace rz::Icons
