#include "host/AppIcon.h"

#include "core/AppPaths.h"
#include "core/Log.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <cstring>

namespace rz::AppIcon {

namespace {

// The two renderings are drawn by the asset generator as raw 32 × 32 RGBA (4096 bytes, rows top to
// bottom). A missing or damaged file gives a plain pale-green square instead of no icon.
QImage load(const char* file) {
    constexpr qint64 bytes = qint64(size) * size * 4;
    QFile f(assetPath(QStringLiteral("icons/") + QLatin1String(file)));
    if (f.open(QIODevice::ReadOnly) && f.size() == bytes) {
        const QByteArray data = f.read(bytes);
        if (data.size() == bytes) {
            QImage image(size, size, QImage::Format_RGBA8888);
            for (int y = 0; y < size; ++y)
                std::memcpy(image.scanLine(y), data.constData() + qsizetype(y) * size * 4, size_t(size) * 4);
            return image;
        }
    }
    qCWarning(lcHost) << "application icon rendering" << file << "is missing or damaged; using a plain one";
    QImage image(size, size, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD8, 0xF0, 0xD0));
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 7, 7);
    return image;
}

} // namespace

QImage trayPixels() {
    static const QImage image = load("tray-32x32.rgba");
    return image;
}

QImage windowPixels() {
    static const QImage image = load("window-32x32.rgba");
    return image;
}

QIcon trayIcon() {
    return QIcon(QPixmap::fromImage(trayPixels()));
}

QIcon windowIcon() {
    return QIcon(QPixmap::fromImage(windowPixels()));
}

} // namespace rz::AppIcon
