#pragma once

namespace rz {

class Shell;

// The timer page's "打开小窗": shows and focuses the mini window, creating it first when there is none.
// A window created this way closes for good on a close request (only the tray's hides). Failures go to
// the diagnostic log as "Failed to open mini timer window."; the user sees nothing.
void openMiniTimer(Shell& shell);

} // namespace rz
