/*
 * Judges window placement by the name of Qt's platform plugin.
 */
#include "host/WindowSystem.h"

#include <QGuiApplication>

namespace rz::WindowSystem {

bool placesWindows() {
    // A prefix test, so that variants such as wayland-egl match too.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace rz::WindowSystem
