#pragma once

#include <functional>

class QWidget;

namespace rz {

// Runs Rororoz: the host, its services, the main window, the mini window and the tray, until quit.
// `onMainWindow`, when given, sees the main window right after it was made (before it is shown).
int runRororoz(int& argc, char** argv, const std::function<void(QWidget&)>& onMainWindow = {});

} // namespace rz
