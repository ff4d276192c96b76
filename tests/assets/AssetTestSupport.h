#pragma once

#include "support/TestSupport.h"

#include <QImage>
#include <QString>

namespace rz::test {

inline QString assetFile(const QString& relative) {
    return binaryDir() + QStringLiteral("/assets/") + relative;
}

// The box of pixels whose opacity is above 0.02, as the habitat measures frames; null when empty.
inline QRect drawnBox(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    int minX = img.width(), minY = img.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) > 5) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    }
    return maxX < 0 ? QRect() : QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

} // namespace rz::test
