#include "ui/common/Pictures.h"

#include "core/AppPaths.h"
#include "ui/common/Theme.h"

#include <QHash>
#include <QImageReader>
#include <QPainter>

namespace rz::Pictures {

namespace {

QPixmap placeholder(int px) {
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::track);
    const qreal w = px * 0.62, h = px * 0.78;
    p.drawEllipse(QRectF((px - w) / 2, (px - h) / 2 + px * 0.04, w, h));
    return pm;
}

} // namespace

QPixmap square(const QString& path, int size, qreal dpr) {
    static QHash<QString, QPixmap> cache;
    const QString key =
        path + QLatin1Char('|') + QString::number(size) + QLatin1Char('|') + QString::number(dpr);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const int px = qMax(1, qRound(size * dpr));
    QImageReader reader(assetPath(path));
    // Decode at the target size where the format allows, so large art costs little memory.
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > px * 2 || full.height() > px * 2))
        reader.setScaledSize(full.scaled(px * 2, px * 2, Qt::KeepAspectRatio));
    QImage image = reader.read();
    QPixmap pm;
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        pm = placeholder(px);
    } else {
        image = image.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pm = QPixmap(px, px);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.drawImage(QPoint((px - image.width()) / 2, (px - image.height()) / 2), image);
    }
    pm.setDevicePixelRatio(dpr);
    cache.insert(key, pm);
    return pm;
}

} // namespace rz::Pictures
