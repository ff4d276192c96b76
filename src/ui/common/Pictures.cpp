#include "ui/common/Pictures.h"

#include "core/AppPaths.h"
#include "ui/common/Theme.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QtMath>
#include <future>
#include <vector>

namespace rz::Pictures {

namespace {

// Points `reader` at `file`.
void setUpReader(QImageReader& reader, const QString& file) {
    reader.setFileName(file);
    // Our pictures are PNG files, which Qt reads itself. Left to find out, the reader first asks every
    // image plugin whether it reads the file, loading each of them (and the JPEG library) on the way. A
    // file that cannot be opened is left to the reader's own checks, which report it quietly.
    if (file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) && reader.device() &&
        reader.device()->open(QIODevice::ReadOnly)) {
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    }
}

} // namespace

QImage read(const QString& file) {
    QImageReader reader;
    setUpReader(reader, file);
    return reader.read();
}

QHash<QString, QRectF> parseCrops(const QByteArray& text) {
    QHash<QString, QRectF> crops;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 4 || !fields[0].startsWith('/'))
            continue;
        bool ok[3] = {false, false, false};
        const double x = fields[1].toDouble(&ok[0]), y = fields[2].toDouble(&ok[1]),
                     side = fields[3].toDouble(&ok[2]);
        // NaN fails every comparison below, so only a square inside the picture passes.
        if (!(ok[0] && ok[1] && ok[2] && x >= 0 && y >= 0 && side > 0 && x + side <= 1 + 1e-9 &&
              y + side <= 1 + 1e-9))
            continue;
        crops.insert(QString::fromUtf8(fields[0]), QRectF(x, y, side, side));
    }
    return crops;
}

QByteArray formatCrop(const QString& folder, const QRectF& crop) {
    return folder.toUtf8() + ' ' + QByteArray::number(crop.x(), 'g', 17) + ' ' +
           QByteArray::number(crop.y(), 'g', 17) + ' ' + QByteArray::number(crop.width(), 'g', 17) + '\n';
}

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

// Reads a picture no larger than `maxSide` on its longest side (large art costs little memory).
QImage readAtMost(const QString& file, int maxSide) {
    QImageReader reader;
    setUpReader(reader, file);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > maxSide || full.height() > maxSide))
        reader.setScaledSize(full.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    return reader.read();
}

// The painted part of a picture (alpha above a faint haze), in 0..1 of its size; empty when none.
QRectF paintedPart(const QImage& source) {
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return {};
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) <= 8)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const qreal w = img.width(), h = img.height();
    return QRectF(left / w, top / h, (right + 1 - left) / w, (bottom + 1 - top) / h);
}

// The crops measured when the assets were made, by folder; a folder that is missing or whose line is
// damaged is measured at run time instead.
const QHash<QString, QRectF>& shippedCrops() {
    static const QHash<QString, QRectF> crops = [] {
        QFile file(assetPath(QStringLiteral("images/trims.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return QHash<QString, QRectF>();
        return parseCrops(file.read(1 << 20));
    }();
    return crops;
}

// Crops by folder, each worked out on a thread of its own unless shipped (used on the UI thread only).
std::shared_future<QRectF> cropOf(const QString& folder) {
    static QHash<QString, std::shared_future<QRectF>> cache;
    auto it = cache.constFind(folder);
    if (it != cache.constEnd())
        return *it;
    if (const auto shipped = shippedCrops().constFind(folder); shipped != shippedCrops().constEnd()) {
        std::promise<QRectF> known;
        known.set_value(*shipped);
        return *cache.insert(folder, known.get_future().share());
    }
    return *cache.insert(
        folder, std::async(std::launch::async, [folder] { return measureCrop(assetPath(folder)); }).share());
}

} // namespace

void preparePet(const QString& path) {
    if (!path.isEmpty())
        cropOf(QFileInfo(path).path());
}

QRectF measureCrop(const QString& directory) {
    std::vector<std::future<QRectF>> parts;
    for (const char* stage : {"egg", "stage1", "stage2", "stage3"})
        parts.push_back(std::async(std::launch::async,
                                   [file = QString(directory + QLatin1Char('/') + QLatin1String(stage) +
                                                   ".png")] { return paintedPart(readAtMost(file, 128)); }));
    QRectF painted;
    for (std::future<QRectF>& future : parts) {
        const QRectF part = future.get();
        painted = painted.isEmpty() ? part : (part.isEmpty() ? painted : painted.united(part));
    }
    QRectF crop(0, 0, 1, 1);
    if (!painted.isEmpty()) {
        // A square around the painted part with a hair of air, kept inside the picture.
        const qreal side = qMin(1.0, qMax(painted.width(), painted.height()) * 1.04);
        crop = QRectF(0, 0, side, side);
        crop.moveCenter(painted.center());
        crop.moveLeft(qBound(0.0, crop.left(), 1.0 - side));
        crop.moveTop(qBound(0.0, crop.top(), 1.0 - side));
    }
    return crop;
}

QRectF petCrop(const QString& folder) {
    return cropOf(folder).get();
}

namespace {

// The picture's `crop` part (0..1 of its side) centred on a transparent px × px tile, kept once made.
QPixmap tile(const QString& path, const QRectF& crop, int size, qreal dpr) {
    static QHash<QString, QPixmap> cache;
    const QString key = path + QLatin1Char('|') + QString::number(size) + QLatin1Char('|') +
                        QString::number(dpr) + QLatin1Char('|') + QString::number(crop.width());
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const int px = qMax(1, qRound(size * dpr));
    // Decode at about the size needed where the format allows, so large art costs little memory.
    QImage image = readAtMost(assetPath(path), qMax(px, qCeil(px / qMax(0.05, crop.width()))) * 2);
    QPixmap pm;
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        pm = placeholder(px);
    } else {
        const QRect part(qRound(crop.left() * image.width()), qRound(crop.top() * image.height()),
                         qMax(1, qRound(crop.width() * image.width())),
                         qMax(1, qRound(crop.height() * image.height())));
        image = image.copy(part).scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pm = QPixmap(px, px);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.drawImage(QPoint((px - image.width()) / 2, (px - image.height()) / 2), image);
    }
    pm.setDevicePixelRatio(dpr);
    cache.insert(key, pm);
    return pm;
}

} // namespace

QPixmap pet(const QString& path, int size, qreal dpr) {
    return tile(path, petCrop(QFileInfo(path).path()), size, dpr);
}

QPixmap square(const QString& path, int size, qreal dpr) {
    return tile(path, QRectF(0, 0, 1, 1), size, dpr);
}

} // namespace rz::Pictures
