/*
 * Reads and writes whole files and encodes pictures as PNG; writePng passes its bytes through
 * writeFile, so unchanged pictures also stay untouched, and failed opens, writes and encodes
 * surface as AssetError.
 */
#include "AssetIo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace rz::art {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Skipping identical content keeps time stamps, so nothing downstream rebuilds needlessly.
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
        return;
    existing.close();
    // QSaveFile fills a temporary file and replaces the target only in commit(), so a failure
    // midway leaves the old content in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw AssetError("cannot write " + path.toStdString() + ": " + out.errorString().toStdString());
}

QByteArray readFile(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw AssetError("cannot read " + path.toStdString() + ": " + in.errorString().toStdString());
    return in.readAll();
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // ARGB32 holds straight alpha, so premultiplied pictures from the painters are converted
    // before encoding.
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32)))
        throw AssetError("cannot encode PNG: " + writer.errorString().toStdString());
    return bytes;
}

void writePng(const QImage& image, const QString& path) {
    writeFile(path, pngBytes(image));
}

} // namespace rz::art
