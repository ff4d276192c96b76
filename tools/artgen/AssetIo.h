#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>

namespace rz::art {

// Raised for any output that cannot be written or input that cannot be read; the generator stops
// with its message and a failing status, so the build never sees a half-made asset tree as done.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// PNG bytes depend only on the pixels: straight alpha, no text chunks.
void writePng(const QImage& image, const QString& path);
QByteArray pngBytes(const QImage& image);

} // namespace rz::art
