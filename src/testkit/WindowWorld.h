#pragma once

#include "testkit/FakeShell.h"

#include "core/Clock.h"
#include "core/Random.h"
#include "domain/DataAccess.h"
#include "persistence/SqlService.h"
#include "ui/common/AppContext.h"
#include "ui/timer/OverdueAlert.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace rz::test {

// A world for windows in tests and snapshots: a fresh database in a temporary folder, a fixed clock (a
// Wednesday morning in Shanghai, moved only when told), seeded random choices, the fake shell and the
// window context built from them.
class WindowWorld {
public:
    WindowWorld();
    ~WindowWorld();

    FixedClock clock;
    SeededRandom random{7};
    FakeShell shell;
    // This world's own set of sessions whose overdue alert has been handled.
    HandledOverdueSessions handledOverdue;
    QTemporaryDir dir;
    std::unique_ptr<SqlService> sql;
    std::unique_ptr<AppContext> context;
    // Seeds data on the SQL thread before a window opens.
    std::unique_ptr<DataAccess> access;

    // Processes events until the predicate holds; false when `timeoutMs` passes first. A wait costs time
    // only when something is wrong, so callers give generous limits.
    static bool waitUntil(const std::function<bool()>& ready, int timeoutMs = 10000);
};

} // namespace rz::test
