#pragma once

#include "core/Clock.h"
#include "core/Random.h"

#include <QString>

namespace rz {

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
};

// The UI's small preference store shared by all windows: an INI file beside the database.
inline QString uiPreferencesPath(const QString& configDirectory) {
    return configDirectory + QStringLiteral("/ui-preferences.ini");
}

} // namespace rz
