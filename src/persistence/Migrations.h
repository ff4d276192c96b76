#pragma once

#include "persistence/Database.h"

#include <QString>
#include <functional>
#include <vector>

namespace rz {

struct Migration {
    qint64 version;
    QString description;
    QString sql; // the statements, in text order; also what the checksum covers
    // Runs the migration inside its transaction. Empty: run `sql` as a script.
    std::function<void(Database&)> apply;
};

// The migration list registered for "sqlite:zazazuv.db".
const std::vector<Migration>& appMigrations();

// Applies every version not yet recorded in the bookkeeping table, in ascending order, each in one
// transaction together with its bookkeeping row. A version that another process recorded meanwhile is
// skipped. A failing migration rolls back, is not recorded and throws; versions before it stay applied.
// Returns the versions this call applied.
//
// When something is to be applied to a file that already holds tables, `beforeMigrating` runs first
// with the current version (a backup); its SqlError stops the migration before any change.
using BeforeMigrating = std::function<void(qint64 currentVersion)>;
std::vector<qint64> applyMigrations(Database& db, const std::vector<Migration>& migrations,
                                    const BeforeMigrating& beforeMigrating = {});

// The highest applied version, or 0.
qint64 appliedVersion(Database& db);

inline constexpr const char* migrationTable = "_sqlx_migrations";

} // namespace rz
