#pragma once

#include "host/HostService.h"

namespace rz {

// Restart and exit of the process.
class ProcessControl final : public HostService {
public:
    QString name() const override { return QStringLiteral("process control"); }
    // Starts the same program again as a new, detached process, then ends this one with status 0.
    void restart();
    void exit(int status);
};

} // namespace rz
