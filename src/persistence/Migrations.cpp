/*
 * Brings a SQLite file from the schema version it records up to the newest one, and holds the
 * table and index definitions in their finished form. applyMigrations compares a list such as
 * appMigrations() with the rows of the bookkeeping table, lets the caller make a backup, then runs
 * what is left in ascending order. A version's SQL and its bookkeeping row commit together, so
 * those rows are the state that later calls and other processes rely on. The migrations do not use
 * the schema constants: v1 to v4 reach the same tables step by step, so a column change has to be
 * made on both sides.
 */
#include "persistence/Migrations.h"

#include "persistence/Schema.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <set>

namespace rz {

namespace schema {

// Schema.h declares these constants extern; without that include a const at namespace scope would
// have internal linkage and other files could not link to it. IF NOT EXISTS makes the statements
// repeatable, but it also leaves an existing table with older columns as it is, so changing
// columns takes a migration.
const QString createMeta = QStringLiteral("CREATE TABLE IF NOT EXISTS meta (\n"
                                          "  key TEXT PRIMARY KEY,\n"
                                          "  value TEXT NOT NULL\n"
                                          ")");

const QString createUserSettings = QStringLiteral("CREATE TABLE IF NOT EXISTS user_settings (\n"
                                                  "  key TEXT PRIMARY KEY,\n"
                                                  "  value TEXT NOT NULL\n"
                                                  ")");

// The defaults for stage, exp, level and the two spawn columns match those of PetRecord, so keep
// them in step. created_at defaults to local time, not UTC.
const QString createPets =
    QStringLiteral("CREATE TABLE IF NOT EXISTS pets (\n"
                   "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                   "  name TEXT NOT NULL,\n"
                   "  key TEXT NOT NULL DEFAULT '',\n"
                   "  element TEXT NOT NULL DEFAULT '',\n"
                   "  stage TEXT NOT NULL DEFAULT 'egg',\n"
                   "  exp INTEGER NOT NULL DEFAULT 0,\n"
                   "  level INTEGER NOT NULL DEFAULT 1,\n"
                   "  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),\n"
                   "  spawn_x INTEGER NOT NULL DEFAULT 11,\n"
                   "  spawn_y INTEGER NOT NULL DEFAULT 11,\n"
                   "  is_unlocked INTEGER NOT NULL DEFAULT 0,\n"
                   "  description TEXT NOT NULL DEFAULT ''\n"
                   ")");

// A row with end_time NULL and completed 0 is a running session, which one of the partial indexes
// below picks out. overtime_seconds stands last because v4 appends it, which keeps the column
// order of a fresh table equal to that of a migrated one.
const QString createPomodoroSessions = QStringLiteral("CREATE TABLE IF NOT EXISTS pomodoro_sessions (\n"
                                                      "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                                      "  start_time TEXT NOT NULL,\n"
                                                      "  end_time TEXT,\n"
                                                      "  duration_minutes INTEGER NOT NULL DEFAULT 25,\n"
                                                      "  completed INTEGER NOT NULL DEFAULT 0,\n"
                                                      "  pet_xp_gained REAL NOT NULL DEFAULT 0,\n"
                                                      "  overtime_seconds INTEGER NOT NULL DEFAULT 0\n"
                                                      ")");

// The CHECK makes an insert with another type fail. session_id may be NULL and has no foreign key,
// so SQLite does not tie the row to an existing session.
const QString createInterruptions =
    QStringLiteral("CREATE TABLE IF NOT EXISTS interruptions (\n"
                   "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                   "  session_id INTEGER,\n"
                   "  type TEXT NOT NULL CHECK(type IN ('internal', 'external')),\n"
                   "  note TEXT NOT NULL DEFAULT '',\n"
                   "  timestamp TEXT NOT NULL\n"
                   ")");

const QString createStrayThoughts = QStringLiteral("CREATE TABLE IF NOT EXISTS stray_thoughts (\n"
                                                   "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                                   "  session_id INTEGER,\n"
                                                   "  content TEXT NOT NULL,\n"
                                                   "  timestamp TEXT NOT NULL,\n"
                                                   "  completed INTEGER NOT NULL DEFAULT 0,\n"
                                                   "  sort_order INTEGER NOT NULL DEFAULT 0\n"
                                                   ")");

const QString createReflections = QStringLiteral("CREATE TABLE IF NOT EXISTS reflections (\n"
                                                 "  date TEXT PRIMARY KEY,\n"
                                                 "  content TEXT NOT NULL,\n"
                                                 "  is_first_submission INTEGER NOT NULL DEFAULT 0,\n"
                                                 "  submitted_at TEXT,\n"
                                                 "  updated_at TEXT\n"
                                                 ")");

// SQLite uses a partial index only when the query's own WHERE implies the index condition. A read
// must therefore say completed = 1 itself, or end_time IS NULL AND completed = 0, to benefit from
// the first two.
const std::vector<QString> createIndexes = {
    QStringLiteral("CREATE INDEX IF NOT EXISTS rz_idx_sessions_completed_start ON pomodoro_sessions "
                   "(start_time, completed) WHERE completed = 1"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS rz_idx_sessions_running ON pomodoro_sessions (start_time) "
                   "WHERE end_time IS NULL AND completed = 0"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS rz_idx_interruptions_timestamp ON interruptions (timestamp)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS rz_idx_thoughts_timestamp ON stray_thoughts (timestamp)"),
};

} // namespace schema

namespace {

// The shapes as of version 1, which the later steps build on: stage is a number, xp is REAL and
// reflections has two columns. Bringing this text up to the finished schema would break v2 and v4,
// whose ADD COLUMN fails when the column exists, and v3Copy, which reads the old pets columns.
const QString v1Sql = QStringLiteral("CREATE TABLE IF NOT EXISTS meta (\n"
                                     "  key TEXT PRIMARY KEY,\n"
                                     "  value TEXT NOT NULL\n"
                                     ");\n"
                                     "CREATE TABLE IF NOT EXISTS user_settings (\n"
                                     "  key TEXT PRIMARY KEY,\n"
                                     "  value TEXT NOT NULL\n"
                                     ");\n"
                                     "CREATE TABLE IF NOT EXISTS pets (\n"
                                     "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                     "  name TEXT NOT NULL,\n"
                                     "  element TEXT NOT NULL,\n"
                                     "  stage INTEGER NOT NULL DEFAULT 0,\n"
                                     "  xp REAL NOT NULL DEFAULT 0,\n"
                                     "  max_xp REAL NOT NULL DEFAULT 5,\n"
                                     "  unlocked INTEGER NOT NULL DEFAULT 0,\n"
                                     "  display_pet INTEGER NOT NULL DEFAULT 0,\n"
                                     "  description TEXT NOT NULL DEFAULT '',\n"
                                     "  image TEXT NOT NULL DEFAULT ''\n"
                                     ");\n"
                                     "CREATE TABLE IF NOT EXISTS pomodoro_sessions (\n"
                                     "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                     "  start_time TEXT NOT NULL,\n"
                                     "  end_time TEXT,\n"
                                     "  duration_minutes INTEGER NOT NULL DEFAULT 25,\n"
                                     "  completed INTEGER NOT NULL DEFAULT 0,\n"
                                     "  pet_xp_gained REAL NOT NULL DEFAULT 0\n"
                                     ");\n"
                                     "CREATE TABLE IF NOT EXISTS interruptions (\n"
                                     "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                     "  session_id INTEGER,\n"
                                     "  type TEXT NOT NULL CHECK(type IN ('internal', 'external')),\n"
                                     "  note TEXT NOT NULL DEFAULT '',\n"
                                     "  timestamp TEXT NOT NULL\n"
                                     ");\n"
                                     "CREATE TABLE IF NOT EXISTS stray_thoughts (\n"
                                     "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                     "  session_id INTEGER,\n"
                                     "  content TEXT NOT NULL,\n"
                                     "  timestamp TEXT NOT NULL,\n"
                                     "  completed INTEGER NOT NULL DEFAULT 0,\n"
                                     "  sort_order INTEGER NOT NULL DEFAULT 0\n"
                                     ");\n"
                                     "CREATE TABLE IF NOT EXISTS reflections (\n"
                                     "  date TEXT PRIMARY KEY,\n"
                                     "  content TEXT NOT NULL\n"
                                     ");\n");

// SQLite has no IF NOT EXISTS for ADD COLUMN, so this script works once per file and depends on
// the bookkeeping row to keep it from running again. The NOT NULL column is accepted because it
// has a non-null default: existing reflections get 0 there and NULL in both time columns.
const QString v2Sql =
    QStringLiteral("ALTER TABLE reflections ADD COLUMN is_first_submission INTEGER NOT NULL DEFAULT 0;\n"
                   "ALTER TABLE reflections ADD COLUMN submitted_at TEXT;\n"
                   "ALTER TABLE reflections ADD COLUMN updated_at TEXT;\n");

// ALTER TABLE in SQLite cannot turn the INTEGER stage into TEXT, so the table is rebuilt under a
// temporary name, filled by v3Copy and renamed by v3Swap.
const QString v3Create = QStringLiteral("CREATE TABLE IF NOT EXISTS pets_new (\n"
                                        "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                        "  name TEXT NOT NULL,\n"
                                        "  key TEXT NOT NULL DEFAULT '',\n"
                                        "  element TEXT NOT NULL DEFAULT '',\n"
                                        "  stage TEXT NOT NULL DEFAULT 'egg',\n"
                                        "  exp INTEGER NOT NULL DEFAULT 0,\n"
                                        "  level INTEGER NOT NULL DEFAULT 1,\n"
                                        "  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),\n"
                                        "  spawn_x INTEGER NOT NULL DEFAULT 11,\n"
                                        "  spawn_y INTEGER NOT NULL DEFAULT 11,\n"
                                        "  is_unlocked INTEGER NOT NULL DEFAULT 0,\n"
                                        "  description TEXT NOT NULL DEFAULT ''\n"
                                        ");\n");

// A pet with element 'water', stage 2 and xp 7.9 becomes key 'cat', stage 'stage2', exp 7 (the
// cast cuts the fraction) and level 3. Stage 5 gives 'stage3' but level 6, as the level is not
// capped, and an unlisted element gives 'dog'. created_at becomes the moment of the migration
// because the old table has no such column. max_xp, display_pet and image are not carried over and
// go with the old table.
const QString v3Copy = QStringLiteral(
    "INSERT INTO pets_new (id, name, key, element, stage, exp, level, created_at, spawn_x, spawn_y, "
    "is_unlocked, description)\n"
    "SELECT id, name,\n"
    "  CASE element WHEN 'fire' THEN 'dog' WHEN 'water' THEN 'cat' WHEN 'air' THEN 'fox' ELSE 'dog' END,\n"
    "  element,\n"
    "  CASE WHEN stage = 0 THEN 'egg' WHEN stage = 1 THEN 'stage1' WHEN stage = 2 THEN 'stage2'\n"
    "       WHEN stage >= 3 THEN 'stage3' ELSE 'stage1' END,\n"
    "  CAST(xp AS INTEGER),\n"
    "  COALESCE(stage + 1, 1),\n"
    "  datetime('now', 'localtime'),\n"
    "  11, 11,\n"
    "  unlocked,\n"
    "  description\n"
    "FROM pets;\n");

// The drop comes first because the rename fails while the name pets is taken. IF EXISTS covers a
// file that had no pets table.
const QString v3Swap = QStringLiteral("DROP TABLE IF EXISTS pets;\n"
                                      "ALTER TABLE pets_new RENAME TO pets;\n");

// Sessions already stored get 0 overtime seconds. As with v2, a second run would fail on the
// duplicate column.
const QString v4Sql =
    QStringLiteral("ALTER TABLE pomodoro_sessions ADD COLUMN overtime_seconds INTEGER NOT NULL DEFAULT 0;\n");

// Called inside the transaction that applyMigrations opens, so a failure halfway leaves the old
// pets table in place. The copy has to come before the swap, which drops its source.
void applyV3(Database& db) {
    db.executeScript(v3Create);
    // v3Copy selects from pets and would fail if that table were missing. In that case the new
    // table simply starts empty.
    const QVariant exists = db.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'pets'"));
    if (exists.toLongLong() > 0)
        db.executeScript(v3Copy);
    db.executeScript(v3Swap);
}

// appliedVersion and applyMigrations both call this before they read the table, so a new file
// gives an empty result instead of an error. It also means that merely asking for the version can
// write to the file. As version is the primary key, a version can be recorded once.
void ensureBookkeeping(Database& db) {
    db.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n"
                                    "  version BIGINT PRIMARY KEY,\n"
                                    "  description TEXT NOT NULL,\n"
                                    "  installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
                                    "  success BOOLEAN NOT NULL,\n"
                                    "  checksum BLOB NOT NULL,\n"
                                    "  execution_time BIGINT NOT NULL\n"
                                    ")")
                         .arg(QLatin1String(migrationTable)));
}

} // namespace

const std::vector<Migration>& appMigrations() {
    // Built on the first call and kept from then on. A new step needs a higher version number;
    // changing the text of an existing one does not reach files that already recorded it. In the
    // third entry applyV3 does the work, and the joined text is there for the checksum.
    static const std::vector<Migration> list = {
        {1, QStringLiteral("create_initial_app_tables"), v1Sql, {}},
        {2, QStringLiteral("extend_reflections_for_daily_review_metadata"), v2Sql, {}},
        {3, QStringLiteral("update_pets_schema_for_godot_integration"), v3Create + v3Copy + v3Swap, applyV3},
        {4, QStringLiteral("add_overtime_seconds_to_pomodoro_sessions"), v4Sql, {}},
    };
    return list;
}

qint64 appliedVersion(Database& db) {
    ensureBookkeeping(db);
    // MAX over no rows is NULL, which COALESCE turns into 0. The result is the highest version,
    // not a count: it says nothing about gaps below it.
    return db
        .scalar(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM %1 WHERE success = 1")
                    .arg(QLatin1String(migrationTable)))
        .toLongLong();
}

namespace {

// arg() replaces %1 with the table name and leaves $1 alone, which is bound to the version. The
// answer is reliable when asked inside the write transaction, as applyMigrations does.
bool isRecorded(Database& db, qint64 version) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE version = $1 AND success = 1")
                         .arg(QLatin1String(migrationTable)),
                     {version})
               .toLongLong() > 0;
}

// True when the file holds any table of its own besides the bookkeeping one.
bool holdsData(Database& db) {
    // The bookkeeping table is left out because applyMigrations has just created it, and a new
    // file would otherwise look filled. SQLite's own tables, such as the sqlite_sequence that
    // AUTOINCREMENT brings in, are left out too. A table counts even when it has no rows.
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> "
                                    "'%1' AND name NOT LIKE 'sqlite_%'")
                         .arg(QLatin1String(migrationTable)))
               .toLongLong() > 0;
}

} // namespace

std::vector<qint64> applyMigrations(Database& db, const std::vector<Migration>& migrations,
                                    const BeforeMigrating& beforeMigrating) {
    ensureBookkeeping(db);
    // Holds the exact versions rather than the highest, so gaps are filled: with 1, 2 and 4
    // recorded, 3 is still pending.
    std::set<qint64> done;
    for (const SqlRow& row : db.select(
             QStringLiteral("SELECT version FROM %1 WHERE success = 1").arg(QLatin1String(migrationTable))))
        done.insert(row.value(u"version").toLongLong());

    // These pointers refer into the caller's vector, which must not change during the call, not
    // even from beforeMigrating or a migration's apply.
    std::vector<const Migration*> pending;
    for (const Migration& m : migrations)
        if (!done.count(m.version))
            pending.push_back(&m);
    // Later steps alter tables that earlier ones create, so the order of the given list must not
    // matter. If two entries share a version, the first to run records it and the check inside the
    // transaction skips the other.
    std::sort(pending.begin(), pending.end(),
              [](const Migration* a, const Migration* b) { return a->version < b->version; });

    // An empty std::function throws when called, hence the test for it. The file is queried last,
    // when there is both work to do and a callback to run.
    if (!pending.empty() && beforeMigrating && holdsData(db)) {
        try {
            // Runs before the first migration transaction opens. With 1 and 2 recorded and 3 and 4
            // pending, the callback receives 2.
            beforeMigrating(appliedVersion(db));
        } catch (const SqlError& e) {
            // After sorting, front() is the lowest pending version. The error text is inserted
            // last, so percent signs in it are not taken for placeholders. Exceptions of other
            // types pass through without this prefix.
            throw SqlError(QStringLiteral("while backing up before migration %1: %2")
                               .arg(pending.front()->version)
                               .arg(e.message()));
        }
    }

    std::vector<qint64> applied;
    for (const Migration* m : pending) {
        // Started before the transaction, so the recorded time includes any wait to enter it. It
        // is read before the commit, which is not counted.
        QElapsedTimer timer;
        timer.start();
        bool ran = false;
        try {
            // The return inside this lambda leaves the lambda alone: the transaction then ends
            // without a change and the loop goes on with the next version.
            inTransaction(db, [&] {
                // What was read above may be stale: another process starting at the same moment can
                // have applied this version before we took the write lock.
                if (isRecorded(db, m->version))
                    return;
                if (m->apply)
                    m->apply(db);
                else
                    db.executeScript(m->sql);
                // SHA-384 over the UTF-8 text, 48 bytes. It covers sql even when apply did the
                // work, so a change to the apply function alone does not alter it.
                const QByteArray checksum =
                    QCryptographicHash::hash(m->sql.toUtf8(), QCryptographicHash::Sha384);
                // Written in the same transaction as the schema change, so neither can be stored
                // without the other. TRUE is 1 in SQLite, which is what the success = 1 queries
                // look for.
                db.execute(
                    QStringLiteral("INSERT INTO %1 (version, description, success, checksum, execution_time) "
                                   "VALUES ($1, $2, TRUE, $3, $4)")
                        .arg(QLatin1String(migrationTable)),
                    {m->version, m->description, checksum, timer.nsecsElapsed()});
                ran = true;
            });
        } catch (const SqlError& e) {
            // The throw ends the loop, so later versions, which may build on this one, are not
            // attempted.
            throw SqlError(
                QStringLiteral("while executing migration %1: %2").arg(m->version).arg(e.message()));
        }
        // Reached once the transaction has returned without an error. A version skipped because it
        // was already recorded leaves ran false and is not reported.
        if (ran)
            applied.push_back(m->version);
    }
    return applied;
}

} // namespace rz
