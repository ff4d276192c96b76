/*
 * Loads five tables over one connection into a single History, with the queries doing the sorting
 * and one converter per record type.
 */
#include "persistence/History.h"

namespace rz {

namespace {

template <class Record>
std::vector<Record> readAll(Database& db, const char* sql, Record (*fromRow)(const SqlRow&)) {
    std::vector<Record> out;
    // The select returns its whole result first, so a table's rows and records are briefly in
    // memory together.
    for (const SqlRow& row : db.select(QString::fromLatin1(sql)))
        out.push_back(fromRow(row));
    return out;
}

} // namespace

qint64 History::size() const {
    return qint64(sessions.size() + interruptions.size() + thoughts.size() + reviews.size() + pets.size());
}

History readHistory(Database& db) {
    // SQLite refuses a nested BEGIN, so the connection must not already be in a transaction.
    return inReadTransaction(db, [&db] {
        History h;
        // The id settles ties between equal start times, keeping the order repeatable.
        h.sessions = readAll(db, "SELECT * FROM pomodoro_sessions ORDER BY start_time, id", sessionFromRow);
        h.interruptions =
            readAll(db, "SELECT * FROM interruptions ORDER BY timestamp, id", interruptionFromRow);
        h.thoughts = readAll(db, "SELECT * FROM stray_thoughts ORDER BY timestamp, id", thoughtFromRow);
        h.reviews = readAll(db,
                            "SELECT date, content, is_first_submission, submitted_at, updated_at FROM "
                            "reflections ORDER BY date",
                            reviewFromRow);
        h.pets = readAll(db, "SELECT * FROM pets ORDER BY id", petFromRow);
        return h;
    });
}

} // namespace rz
