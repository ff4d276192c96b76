#pragma once

#include <QIcon>

namespace rz {

class Shell;

// Who asks for the mini window. The two differ only after the window is found missing: the tray's window
// gets the application icon (none: nothing is created) and hides on a close request; the user
// interface's window has no icon, is destroyed by a close request, and is shown and focused once the
// shell reports it created.
enum class MiniWindowOpener { Tray, UserInterface };

// Shows and focuses the mini window, creating it first when there is none. Failures go to the
// diagnostic log only.
void openMiniWindow(Shell& shell, MiniWindowOpener opener, const QIcon& trayWindowIcon = {});

} // namespace rz
