#pragma once

#include "core/Clock.h"
#include "core/Random.h"

#include <QString>

namespace rz {

class HandledOverdueSessions;
class Shell;
class SqlService;
class Updater;

// What every window of the application is built with. Each window makes its own DataAccess (its own
// store) from `sql`, `databaseUrl`, `clock` and `random`.
struct AppContext {
    Shell& shell;
    SqlService& sql;
    const Clock& clock;
    Random& random;
    // The configuration directory: the database and the UI preference file live there.
    QString configDirectory;
    // The database's address at the SQL service, from the host's configuration.
    QString databaseUrl;
    // The host's updater; null where there is none (tests, snapshots): checks then end "unsupported".
    Updater* updater = nullptr;
    // The sessions whose overdue alert has been handled; null for the process's own set (a test gives a
    // fresh one, so that tests in one process do not share it).
    HandledOverdueSessions* handledOverdue = nullptr;
};

// The UI's small preference store shared by all windows: an INI file beside the database.
inline QString uiPreferencesPath(const QString& configDirectory) {
    return configDirectory + QStringLiteral("/ui-preferences.ini");
}

} // namespace rz
