#pragma once

#include <QIcon>
#include <QImage>

namespace rz {

// The application icon (a tomato with a clock face beside a small chick and a house, on a pale green
// rounded square), carried as 32 × 32 RGBA pixels in two renderings that the asset generator draws.
namespace AppIcon {
inline constexpr int size = 32;
// The tray rendering: fills the square, so it reads in a small notification area.
QImage trayPixels();
// The window rendering: the same picture with a pixel of margin, as title bars and task switchers expect.
QImage windowPixels();
QIcon trayIcon();
QIcon windowIcon();
} // namespace AppIcon

} // namespace rz
