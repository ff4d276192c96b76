#pragma once

#include <QString>

namespace rz {

// A shell service of the host. Services are registered in a fixed order and initialised in that order
// when the application is built; a failure to initialise (an exception) is fatal.
class HostService {
public:
    virtual ~HostService() = default;
    virtual QString name() const = 0;
    virtual void initialize() {}
    // Waits for work that initialize() left running in the background; rethrows its failure.
    virtual void waitUntilReady() {}
    // Called once when the application quits normally (tray quit, SIGTERM, SIGINT), before windows close.
    virtual void aboutToQuit() {}
};

} // namespace rz
