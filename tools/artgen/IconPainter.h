#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace rz::art {

// The application icon: a tomato with a clock face beside a small chick and a house, on a pale
// green rounded square. The tray variant drops the square's margin so the subject reads at 16 px.
QImage iconPicture(int size, bool tray = false);
// 32 x 32 pixels as straight RGBA bytes, rows top to bottom: 4096 bytes.
QByteArray rawRgba(const QImage& image);
QByteArray icoFile();
QByteArray icnsFile();

void writeIcons(const QString& out);

} // namespace rz::art
