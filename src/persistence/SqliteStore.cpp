/*
 * Turns the data store's calls into SQL statements on one SQLite database and their rows back into
 * records. Statements reach the connection through database(), which asks the service for it at
 * each use and remembers a failed open until dispose(). The initialisation has to run before the
 * reads and writes, because they name tables and columns that it may still have to add. Times are
 * compared and sorted as text, so ranges and orders are right only while the stored instants share
 * one fixed-width form.
 */
#include "persistence/SqliteStore.h"

#include "core/Instant.h"
#include "persistence/Schema.h"
#include "persistence/SqlService.h"

#include <sqlite3.h>

#include <memory>

namespace rz {

// Nothing is opened here; that waits for the first database() call. The service and the clock are
// held by reference and must outlive the store.
SqliteStore::SqliteStore(SqlService& service, const Clock& clock, QString url)
    : m_service(service), m_clock(clock), m_url(std::move(url)) {}

// The reference is fetched from the service each time and not kept, because dispose() on another
// store closes the shared connection too. The next call here then loads the database again.
Database& SqliteStore::database() {
    if (m_openError)
        throw SqlError(*m_openError);
    try {
        Database& db = m_service.load(m_url);
        m_opened = true;
        return db;
    } catch (const SqlError& e) {
        // Only the message is kept, and later calls throw a new SqlError made from it. An
        // exception of another type is not remembered, so the next call tries to open again.
        m_openError = e.message();
        throw;
    }
}

void SqliteStore::atomically(const std::function<void()>& writes) {
    Database& db = database();
    // SQLite reports autocommit off while a transaction is open, and refuses a second BEGIN inside
    // it. A nested call therefore joins the outer transaction: its writes last only if the outer
    // one commits, and an exception passes on to the outer caller.
    if (!sqlite3_get_autocommit(db.handle())) {
        writes(); // already part of an open transaction
        return;
    }
    inTransaction(db, writes);
}

ExecResult SqliteStore::execute(const QString& sql, const SqlValues& values) {
    return database().execute(sql, values);
}

SqlRows SqliteStore::select(const QString& sql, const SqlValues& values) {
    return database().select(sql, values);
}

bool SqliteStore::hasColumn(const QString& table, const QString& column) {
    for (const SqlRow& row : select(QStringLiteral("PRAGMA table_info('%1')").arg(table)))
        if (row.value(u"name").toString() == column)
            return true;
    return false;
}

// The indexes come last because an index can only be built over columns that exist, and an older
// file gets some of its columns in the step before.
void SqliteStore::ensureInitialized() {
    ensureInitializedExceptIndexes();
    // Cheap once they exist: each statement is kept compiled and finds its index already there.
    for (const QString& create : schema::createIndexes)
        execute(create);
}

// This runs again and again on the same file, so a new step must do no harm when repeated: a
// column is added only after a check that it is absent, and a default never replaces a stored
// value.
void SqliteStore::ensureInitializedExceptIndexes() {
    for (const QString* create : {&schema::createMeta, &schema::createUserSettings, &schema::createPets,
                                  &schema::createPomodoroSessions, &schema::createInterruptions,
                                  &schema::createStrayThoughts, &schema::createReflections})
        execute(*create);

    // OR IGNORE skips a key that is already there, so a value the user changed survives the next
    // initialisation.
    for (const SettingDefault& d : settingDefaults)
        execute(QStringLiteral("INSERT OR IGNORE INTO user_settings (key, value) VALUES ($1, $2)"),
                {QString::fromLatin1(d.key), QString::fromLatin1(d.value)});

    // OR REPLACE overwrites the entry on each run: it holds the time of the latest initialisation,
    // not of the first.
    execute(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ($1, $2)"),
            {QStringLiteral("initialized_at"), instantFromMs(m_clock.nowMs())});

    // SQLite adds a NOT NULL column only with a default other than NULL. Existing sessions then
    // read 0 seconds.
    if (!hasColumn(QStringLiteral("pomodoro_sessions"), QStringLiteral("overtime_seconds")))
        execute(QStringLiteral(
            "ALTER TABLE pomodoro_sessions ADD COLUMN overtime_seconds INTEGER NOT NULL DEFAULT 0"));

    // The default 0 matters beyond this statement: the check below takes an inbox whose orders are
    // all 0 as not numbered yet.
    if (!hasColumn(QStringLiteral("stray_thoughts"), QStringLiteral("sort_order")))
        execute(
            QStringLiteral("ALTER TABLE stray_thoughts ADD COLUMN sort_order INTEGER NOT NULL DEFAULT 0"));
    // Old inboxes had no order: number them by time once. Checked first, so that a large inbox costs
    // two short reads rather than a full read on every operation: both stop early (at the first
    // numbered thought, at the second thought), and only an inbox about to be numbered is read through.
    // The numbering is one transaction: a crash leaves every order 0 (and the next start numbers them)
    // or all numbered.
    const QString needsOrder =
        QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM stray_thoughts WHERE sort_order <> 0) AND "
                       "(SELECT COUNT(*) FROM (SELECT 1 FROM stray_thoughts LIMIT 2)) = 2");
    // The query gives 1 only when no order differs from 0 and there are at least two thoughts.
    // Orders 0, 0, 0 become 0, 1, 2, and the next check finds the 1 and gives 0. A lone thought at
    // 0 is already in place.
    if (database().scalar(needsOrder).toLongLong() != 0) {
        inTransaction(database(), [&] {
            // Another process may have numbered them since the check.
            if (database().scalar(needsOrder).toLongLong() == 0)
                return;
            // ROW_NUMBER starts at 1, so subtracting 1 gives the earliest thought position 0. The
            // id breaks ties between equal timestamps, which makes the numbering the same
            // whichever process does it.
            execute(QStringLiteral(
                "UPDATE stray_thoughts SET sort_order = ranked.position FROM (SELECT id, ROW_NUMBER() OVER "
                "(ORDER BY timestamp ASC, id ASC) - 1 AS position FROM stray_thoughts) AS ranked "
                "WHERE ranked.id = stray_thoughts.id"));
        });
    }

    QStringList reflectionColumns;
    for (const SqlRow& row : select(QStringLiteral("PRAGMA table_info('reflections')")))
        reflectionColumns << row.value(u"name").toString();
    if (!reflectionColumns.contains(QStringLiteral("is_first_submission")))
        execute(QStringLiteral(
            "ALTER TABLE reflections ADD COLUMN is_first_submission INTEGER NOT NULL DEFAULT 0"));
    if (!reflectionColumns.contains(QStringLiteral("submitted_at")))
        execute(QStringLiteral("ALTER TABLE reflections ADD COLUMN submitted_at TEXT"));
    if (!reflectionColumns.contains(QStringLiteral("updated_at")))
        execute(QStringLiteral("ALTER TABLE reflections ADD COLUMN updated_at TEXT"));
}

// Called without a URL, close() shuts every database of the service, so other stores lose their
// connection as well and references from database() must not be used afterwards. A store that
// never tried to open one leaves the service alone. Clearing the remembered error allows a new
// attempt.
void SqliteStore::dispose() {
    if (!m_opened && !m_openError)
        return;
    m_service.close();
    m_opened = false;
    m_openError.reset();
}

// Tables with a session_id go before pomodoro_sessions, an order that also holds where foreign
// keys are enforced. IF EXISTS lets a reset that stopped halfway be repeated. The tables are not
// created again here; the next initialisation has to do that.
void SqliteStore::resetPersistedState() {
    for (const char* table : {"reflections", "stray_thoughts", "interruptions", "pomodoro_sessions", "pets",
                              "user_settings", "meta"})
        execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
    dispose();
}

// A missing key and a stored NULL both come back as nullopt, so the caller cannot tell them apart.
std::optional<QString> SqliteStore::getSetting(const QString& key) {
    const SqlRows rows = select(QStringLiteral("SELECT value FROM user_settings WHERE key = $1"), {key});
    if (rows.empty())
        return std::nullopt;
    const QVariant v = rows.front().value(u"value");
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// Inserts the key or, when it exists, updates its value in place. Both uses of $2 are one
// parameter, so the value is listed once.
void SqliteStore::setSetting(const QString& key, const QString& value) {
    execute(QStringLiteral("INSERT INTO user_settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO "
                           "UPDATE SET value = $2"),
            {key, value});
}

std::vector<PetRecord> SqliteStore::listPets() {
    std::vector<PetRecord> pets;
    for (const SqlRow& row : select(QStringLiteral("SELECT * FROM pets ORDER BY id ASC")))
        pets.push_back(petFromRow(row));
    return pets;
}

qint64 SqliteStore::createPet(const PetRecord& p) {
    const ExecResult r = execute(
        QStringLiteral(
            "INSERT INTO pets (id, name, key, element, stage, exp, level, created_at, spawn_x, spawn_y, "
            "is_unlocked, description) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)"),
        {p.id, p.name, p.key, p.element, p.stage, p.exp, p.level, p.created_at, p.spawn_x, p.spawn_y,
         p.is_unlocked ? 1 : 0, p.description});
    // The caller supplies the id; p.id is returned only when the insert reports 0.
    return r.lastInsertId != 0 ? r.lastInsertId : p.id;
}

// When buildPartialUpdate yields no statement, nothing is run. The affected row count is dropped,
// so the caller does not learn whether a row matched the id.
void SqliteStore::applyPatch(const QString& table, const std::vector<PatchField>& fields, qint64 id) {
    if (auto update = buildPartialUpdate(table, fields, id))
        execute(update->sql, update->values);
}

void SqliteStore::updatePet(qint64 id, const PetPatch& patch) {
    applyPatch(QStringLiteral("pets"), patchFields(patch), id);
}

// An id without a pet is ignored silently, and the setting keeps naming the pet chosen before.
void SqliteStore::setDisplayPet(qint64 id) {
    const SqlRows rows = select(QStringLiteral("SELECT COUNT(*) as count FROM pets WHERE id = $1"), {id});
    if (rows.empty() || rows.front().value(u"count").toLongLong() == 0)
        return;
    setSetting(QString::fromLatin1(displayPetSettingKey), QString::number(id));
}

// A running session has to be stored with a NULL end_time, since getActiveSession looks for
// exactly that.
qint64 SqliteStore::createSession(const SessionRecord& s) {
    return execute(QStringLiteral(
                       "INSERT INTO pomodoro_sessions (start_time, end_time, duration_minutes, completed, "
                       "pet_xp_gained, overtime_seconds) VALUES ($1, $2, $3, $4, $5, $6)"),
                   {s.startTime, nullable(s.endTime), s.durationMinutes, s.completed ? 1 : 0, s.petXpGained,
                    s.overtimeSeconds})
        .lastInsertId;
}

void SqliteStore::updateSession(qint64 id, const SessionPatch& patch) {
    applyPatch(QStringLiteral("pomodoro_sessions"), patchFields(patch), id);
}

// If several sessions were left open, the one with the latest start is returned and the others
// stay as they are.
std::optional<SessionRecord> SqliteStore::getActiveSession() {
    const SqlRows rows = select(QStringLiteral("SELECT * FROM pomodoro_sessions WHERE end_time IS NULL AND "
                                               "completed = 0 ORDER BY start_time DESC LIMIT 1"));
    if (rows.empty())
        return std::nullopt;
    return sessionFromRow(rows.front());
}

std::vector<SessionRecord> SqliteStore::listSessions() {
    std::vector<SessionRecord> out;
    for (const SqlRow& row :
         select(QStringLiteral("SELECT * FROM pomodoro_sessions ORDER BY start_time ASC")))
        out.push_back(sessionFromRow(row));
    return out;
}

qint64 SqliteStore::createInterruption(const InterruptionRecord& r) {
    return execute(
               QStringLiteral(
                   "INSERT INTO interruptions (session_id, type, note, timestamp) VALUES ($1, $2, $3, $4)"),
               {nullable(r.sessionId), r.type, r.note, r.timestamp})
        .lastInsertId;
}

std::vector<InterruptionRecord> SqliteStore::listInterruptions() {
    std::vector<InterruptionRecord> out;
    for (const SqlRow& row : select(QStringLiteral("SELECT * FROM interruptions ORDER BY timestamp ASC")))
        out.push_back(interruptionFromRow(row));
    return out;
}

// The caller chooses the sort order. If all thoughts are stored with 0 and there are two or more,
// the next initialisation numbers them by time.
qint64 SqliteStore::createThought(const ThoughtRecord& t) {
    return execute(QStringLiteral(
                       "INSERT INTO stray_thoughts (session_id, content, timestamp, completed, sort_order) "
                       "VALUES ($1, $2, $3, $4, $5)"),
                   {nullable(t.sessionId), t.content, t.timestamp, t.completed ? 1 : 0, t.sortOrder})
        .lastInsertId;
}

// Ordered by time, not by sort_order; a caller that wants the inbox order has to sort the result
// itself.
std::vector<ThoughtRecord> SqliteStore::listThoughts() {
    std::vector<ThoughtRecord> out;
    for (const SqlRow& row : select(QStringLiteral("SELECT * FROM stray_thoughts ORDER BY timestamp ASC")))
        out.push_back(thoughtFromRow(row));
    return out;
}

void SqliteStore::updateThought(qint64 id, const ThoughtPatch& patch) {
    applyPatch(QStringLiteral("stray_thoughts"), patchFields(patch), id);
}

// Keeps one row per date. A second save replaces all four other columns, so the caller must pass
// on earlier values it wants to keep, such as submitted_at.
void SqliteStore::saveDailyReview(const DailyReview& r) {
    execute(QStringLiteral(
                "INSERT INTO reflections (date, content, is_first_submission, submitted_at, updated_at) "
                "VALUES ($1, $2, $3, $4, $5) ON CONFLICT(date) DO UPDATE SET content = $2, "
                "is_first_submission = $3, submitted_at = $4, updated_at = $5"),
            {r.date, r.content, r.isFirstSubmission ? 1 : 0, nullable(r.submittedAt), nullable(r.updatedAt)});
}

std::optional<DailyReview> SqliteStore::getDailyReview(const QString& day) {
    const SqlRows rows =
        select(QStringLiteral("SELECT date, content, is_first_submission, submitted_at, updated_at "
                              "FROM reflections WHERE date = $1"),
               {day});
    if (rows.empty())
        return std::nullopt;
    return reviewFromRow(rows.front());
}

// The range includes `from` and excludes `to`, so an entry exactly on the border of two adjoining
// ranges is listed once, in the later one.
std::vector<InterruptionRecord> SqliteStore::listInterruptionsBetween(const QString& from,
                                                                      const QString& to) {
    std::vector<InterruptionRecord> out;
    for (const SqlRow& row : select(QStringLiteral("SELECT * FROM interruptions WHERE timestamp >= $1 AND "
                                                   "timestamp < $2 ORDER BY timestamp ASC"),
                                    {from, to}))
        out.push_back(interruptionFromRow(row));
    return out;
}

std::vector<ThoughtRecord> SqliteStore::listThoughtsBetween(const QString& from, const QString& to) {
    std::vector<ThoughtRecord> out;
    for (const SqlRow& row : select(QStringLiteral("SELECT * FROM stray_thoughts WHERE timestamp >= $1 AND "
                                                   "timestamp < $2 ORDER BY timestamp ASC"),
                                    {from, to}))
        out.push_back(thoughtFromRow(row));
    return out;
}

std::vector<QString> SqliteStore::listCompletedSessionStartsBetween(const QString& from, const QString& to) {
    std::vector<QString> out;
    for (const SqlRow& row :
         select(QStringLiteral("SELECT start_time FROM pomodoro_sessions WHERE completed = 1 "
                               "AND start_time >= $1 AND start_time < $2 ORDER BY start_time ASC"),
                {from, to}))
        out.push_back(row.value(u"start_time").toString());
    return out;
}

// Goes from the newest start backwards until `visit` returns false. The view points into SQLite's
// own buffer and is valid only during the call, so `visit` must copy what it keeps, and must not
// close the database while the statement is open.
void SqliteStore::visitCompletedSessionStartsBefore(const QString& to,
                                                    const std::function<bool(std::string_view)>& visit) {
    // Straight over the C interface: one column, stepped only as far as the caller asks.
    sqlite3* db = database().handle();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT start_time FROM pomodoro_sessions WHERE completed = 1 AND start_time < ?1 "
                           "ORDER BY start_time DESC",
                           -1, &stmt, nullptr) != SQLITE_OK)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)));
    // Finalizes the statement on each way out from here: the early return, the error below and an
    // exception thrown by `visit`.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(stmt, sqlite3_finalize);
    const QByteArray bound = to.toUtf8();
    // SQLITE_STATIC makes SQLite use the bytes without copying them, so `bound` must stay
    // unchanged until the stepping ends.
    sqlite3_bind_text(stmt, 1, bound.constData(), static_cast<int>(bound.size()), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (text && !visit(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)))))
            return;
    }
    // The loop also ends on an error, which would otherwise look like the end of the rows.
    if (rc != SQLITE_DONE)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)));
}

qint64 SqliteStore::countCompletedSessions(const std::optional<QString>& from,
                                           const std::optional<QString>& to) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM pomodoro_sessions WHERE completed = 1");
    SqlValues values;
    if (from) {
        // The value is appended before its placeholder is numbered, so the number is its position
        // in the list: with both bounds they are $1 and $2, with only `to` it is $1.
        values << *from;
        sql += QStringLiteral(" AND start_time >= $%1").arg(values.size());
    }
    if (to) {
        values << *to;
        sql += QStringLiteral(" AND start_time < $%1").arg(values.size());
    }
    return database().scalar(sql, values).toLongLong();
}

// Starts that cannot be read as an instant are left out, so the list can be shorter than
// countCompletedSessions for the same range.
std::vector<qint64> SqliteStore::listCompletedSessionStartMsBetween(const QString& from, const QString& to) {
    return startMs("SELECT start_time FROM pomodoro_sessions WHERE start_time >= ?1 AND start_time < ?2 "
                   "AND completed = 1 ORDER BY start_time ASC",
                   {from.toUtf8(), to.toUtf8()});
}

// Without the length test, an empty start would sort before the real ones and be returned as the
// first.
std::optional<QString> SqliteStore::firstCompletedSessionStart() {
    // In start order, so an index on the start time finds it at the front; a start not in the stored
    // form lies in no year.
    const SqlRows rows =
        select(QStringLiteral("SELECT start_time FROM pomodoro_sessions WHERE completed = 1 "
                              "AND length(start_time) = 24 ORDER BY start_time ASC LIMIT 1"));
    if (rows.empty())
        return std::nullopt;
    return rows.front().value(u"start_time").toString();
}

std::vector<qint64> SqliteStore::startMs(const char* sql, const std::vector<QByteArray>& bounds) {
    // Straight over the C interface: one column of a long table, no row objects.
    sqlite3* db = database().handle();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)));
    // Parameters count from 1, so bounds[0] goes to ?1. SQLITE_TRANSIENT makes SQLite take its own
    // copy.
    for (size_t i = 0; i < bounds.size(); ++i)
        sqlite3_bind_text(stmt, int(i) + 1, bounds[i].constData(), int(bounds[i].size()), SQLITE_TRANSIENT);
    std::vector<qint64> out;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!text)
            continue;
        if (auto ms = msFromStoredInstant(
                std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)))))
            out.push_back(*ms);
    }
    if (rc != SQLITE_DONE) {
        // The message is copied before the finalize, because later calls on the connection may
        // overwrite SQLite's error text.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw SqlError(message);
    }
    sqlite3_finalize(stmt);
    return out;
}

} // namespace rz
