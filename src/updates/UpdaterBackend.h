#pragma once

#include "updates/Updater.h"

#include <QString>
#include <functional>
#include <optional>

namespace rz {

// The updater as the host drives it: the operations the flow uses plus the host's hooks. The real one
// (network, signatures, archives) lives in the updater module, which the program loads only when the
// first check runs, so none of its libraries are part of the start-up.
class UpdaterBackend : public Updater {
public:
    // How the process ends after an installer was started (Windows) or the new version was started.
    using ExitHandler = std::function<void(int status)>;
    // Runs after the package is verified and before anything is replaced (a backup of the database); a
    // returned cause fails the installation with nothing changed.
    using BeforeInstall = std::function<std::optional<QString>()>;

    virtual void setExitHandler(ExitHandler handler) = 0;
    virtual void setBeforeInstall(BeforeInstall hook) = 0;
    // Stops a running unpack and waits for its thread; called when the application quits.
    virtual void shutdown() = 0;
};

// The updater module: `lib/rororoz/librororoz-updater.so` beside the program's `bin`, and the function it
// exports that makes the backend (owned by the caller; the module stays loaded).
inline constexpr char updaterModuleName[] = "rororoz-updater";
inline constexpr char updaterModuleFactory[] = "rororoz_updater_create";
using UpdaterModuleFactory = UpdaterBackend* (*)();

} // namespace rz
