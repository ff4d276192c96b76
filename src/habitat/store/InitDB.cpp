/*
 * Brings the standalone habitat's SQLite file to a usable state. run resolves the path through the
 * same function as SQLiteDataStore, so both reach the same file, then opens it, creates the pets
 * table, adds columns an existing table lacks, and inserts the samples when no rows are counted.
 * The order matters: the repair needs the table, and the insert names columns the repair may have
 * added. The connection is run's own and is closed before it returns true.
 */
#include "habitat/store/InitDB.h"

#include "domain/SpeciesCatalog.h"
#include "habitat/HabitatSupport.h"
#include "habitat/store/SQLiteDataStore.h"
#include "persistence/Database.h"
#include "persistence/SqlError.h"

#include <QDir>
#include <QFileInfo>

namespace rz::habitat {

namespace {

constexpr const char* kClass = "InitDB";

// The standalone garden's own sample: species of the catalogue (their names come from it) with elements,
// stages and spawn cells of their own.
struct SamplePet {
    // The catalogue key, in UTF-16 because it is handed to findSpecies in that form; it is also
    // stored in the key column.
    const char16_t* key;
    const char* element;
    const char* stage;
    int exp, level, spawn_x, spawn_y, is_unlocked;
    const char* description;
};

const SamplePet kSamplePets[] = {
    {u"fireChicken", "fire", "egg", 0, 1, 11, 11, 1, "看家本领很强的伙伴。"},     // untranslated: stored data
    {u"leafSprite", "wood", "stage1", 100, 2, 11, 10, 1, "行动敏捷，喜欢夜晚。"}, // untranslated: stored data
    {u"lumewingBeast", "air", "stage1", 250, 3, 12, 11, 1,
     "火系蛋形宠物，正在孵化。"}, // untranslated: stored data
};

struct RepairColumn {
    const char* name;
    const char* type;
};

// Each type carries a constant default because SQLite adds a NOT NULL column to an existing table
// only with a non-null default, which the rows already there then take.
const RepairColumn kRepairColumns[] = {
    {"key", "TEXT NOT NULL DEFAULT ''"},         {"element", "TEXT NOT NULL DEFAULT ''"},
    {"level", "INTEGER NOT NULL DEFAULT 1"},     {"is_unlocked", "INTEGER NOT NULL DEFAULT 0"},
    {"description", "TEXT NOT NULL DEFAULT ''"},
};

bool hasColumn(Database& db, const char* column) {
    try {
        for (const SqlRow& row : db.select(QStringLiteral("PRAGMA table_info(pets)")))
            if (row.value(u"name").toString() == QLatin1String(column))
                return true;
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("Failed to inspect table schema: %1").arg(e.message()));
    }
    return false;
}

void insertSamplePets(Database& db) {
    QStringList rows;
    QVariantList values;
    // Builds one INSERT for all the samples, so they go in together or not at all. id and
    // created_at are left out, and the table fills them itself.
    for (const SamplePet& pet : kSamplePets) {
        QStringList marks;
        // Numbers continue across rows because values grows only after the marks are made: the
        // first pet gets $1 to $10, the second starts at 10 + 0 + 1 = $11, and the third ends at
        // $30.
        for (int i = 0; i < 10; ++i)
            marks << QStringLiteral("$%1").arg(values.size() + i + 1);
        rows << QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        const Species* species = findSpecies(pet.key);
        values << (species ? species->nameText() : QString()) << QString::fromUtf16(pet.key)
               << QString::fromUtf8(pet.element) << QString::fromUtf8(pet.stage) << pet.exp << pet.level
               << pet.spawn_x << pet.spawn_y << pet.is_unlocked << QString::fromUtf8(pet.description);
    }
    try {
        db.execute(
            QStringLiteral("INSERT INTO pets (name, key, element, stage, exp, level, spawn_x, spawn_y, "
                           "is_unlocked, description) VALUES %1")
                .arg(rows.join(QStringLiteral(", "))),
            values);
        habitatInfo(kClass, QStringLiteral("Inserted %1 initial pets").arg(std::size(kSamplePets)));
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("Failed to insert initial pets: %1").arg(e.message()));
    }
}

} // namespace

bool InitDB::run(const QString& database_path) {
    const QString file = SQLiteDataStore::database_file(database_path);
    Database db;
    try {
        // Thrown so that a refused path takes the same logged exit as a failed open.
        if (file.isEmpty())
            throw SqlError(QStringLiteral("invalid database path %1").arg(database_path));
        // SQLite can create a missing file but not the folders above it.
        QDir().mkpath(QFileInfo(file).absolutePath());
        db = Database::open(file);
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("Failed to open database: %1").arg(e.message()));
        return false;
    }
    bool created = true;
    try {
        // Leaves an existing table untouched, whatever its columns, which is why the column repair
        // follows.
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS pets ("
                                  "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "name TEXT NOT NULL, "
                                  "key TEXT NOT NULL DEFAULT '', "
                                  "element TEXT NOT NULL DEFAULT '', "
                                  "stage TEXT NOT NULL DEFAULT 'stage1', "
                                  "exp INTEGER NOT NULL DEFAULT 0, "
                                  "level INTEGER NOT NULL DEFAULT 1, "
                                  "created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')), "
                                  "spawn_x INTEGER NOT NULL DEFAULT 11, "
                                  "spawn_y INTEGER NOT NULL DEFAULT 11, "
                                  "is_unlocked INTEGER NOT NULL DEFAULT 0, "
                                  "description TEXT NOT NULL DEFAULT '')"));
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("Failed to create pets table: %1").arg(e.message()));
        created = false;
    }
    if (created) {
        for (const RepairColumn& column : kRepairColumns) {
            // SQLite rejects adding a column that is already there, so this check is what lets run
            // be repeated on the same file.
            if (hasColumn(db, column.name))
                continue;
            try {
                db.execute(QStringLiteral("ALTER TABLE pets ADD COLUMN %1 %2")
                               .arg(QLatin1String(column.name), QLatin1String(column.type)));
            } catch (const SqlError& e) {
                habitatError(kClass, QStringLiteral("Failed to migrate pets table: %1").arg(e.message()));
            }
        }
    }
    qint64 count = 0;
    try {
        count = db.scalar(QStringLiteral("SELECT COUNT(*) as count FROM pets")).toLongLong();
    } catch (const SqlError& e) {
        habitatError(kClass, QStringLiteral("Failed to count rows for pets: %1").arg(e.message()));
    }
    if (count > 0)
        habitatInfo(kClass, QStringLiteral("Pets table already has data, skipping insert"));
    else
        insertSamplePets(db);
    db.close();
    habitatInfo(kClass, QStringLiteral("Database initialized successfully"));
    return true;
}

} // namespace rz::habitat
