#pragma once

#include <QString>

namespace rz::habitat {

// Prepares the standalone habitat's own database: the pets table, missing columns, and three sample
// pets when the table is empty. Only the standalone scene (local mode) runs it.
class InitDB {
public:
    InitDB() = delete;
    // False when the database cannot be opened; the other failures are reported and passed over.
    static bool run(const QString& database_path = QStringLiteral("res://db/pet.db"));
};

} // namespace rz::habitat
