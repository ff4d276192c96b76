#pragma once

namespace rz::WindowSystem {

// Whether the window system lets a program place its own windows and bring them to the front (X11,
// Windows, macOS). A Wayland compositor does neither: it puts a window where it likes, a program cannot
// learn or set its position, and only the user (or an activation token) raises it.
bool placesWindows();

} // namespace rz::WindowSystem
