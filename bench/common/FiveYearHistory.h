#pragma once

// Five years of heavy use, shared by the benchmarks that need a large history.

#include "core/Instant.h"
#include "persistence/Database.h"

#include <QDateTime>
#include <QTimeZone>

namespace rz::bench {

inline constexpr int historyDays = 5 * 365;
inline constexpr int sessionsPerDay = 20; // 36,500 sessions
inline constexpr int interruptionCount = 20000;
inline constexpr int thoughtCount = 20000;

// "Now" is 08:00 in Berlin, a zone with summer time, on the last day of the history.
inline const QTimeZone zone("Europe/Berlin");
inline const QDate lastHistoryDay(2024, 5, 1);
inline const qint64 nowMs = QDateTime(lastHistoryDay, QTime(8, 0), zone).toMSecsSinceEpoch();

// `lastDay` is the history's last day: the fixed one for programs on the history's own clock, today
// for a program on the system clock, whose day's figures would otherwise read an old, finished history.
inline qint64 localMs(int daysAgo, int minuteOfDay, QDate lastDay = lastHistoryDay) {
    return QDateTime(lastDay.addDays(-daysAgo), QTime(0, 0), zone).toMSecsSinceEpoch() +
           qint64(minuteOfDay) * 60000;
}

// The rows both long histories write: the k-th session of a day (every fifth one interrupted, every
// third one with overtime), the i-th interruption and the i-th thought.
inline void insertHistorySession(Database& db, qint64 start, int k) {
    const bool completed = k % 5 != 4;
    db.execute(
        QStringLiteral("INSERT INTO pomodoro_sessions (start_time, end_time, duration_minutes, completed, "
                       "pet_xp_gained, overtime_seconds) VALUES ($1, $2, 25, $3, $4, $5)"),
        {instantFromMs(start), instantFromMs(start + 25 * 60000), completed ? 1 : 0, completed ? 20 : 5,
         k % 3 == 0 ? 90 : 0});
}

inline void insertHistoryInterruption(Database& db, int i, qint64 at) {
    db.execute(QStringLiteral(
                   "INSERT INTO interruptions (session_id, type, note, timestamp) VALUES ($1, $2, $3, $4)"),
               {i + 1, i % 2 ? QStringLiteral("internal") : QStringLiteral("external"),
                QStringLiteral("phone call number %1").arg(i), instantFromMs(at)});
}

inline void insertHistoryThought(Database& db, int i, qint64 at) {
    db.execute(
        QStringLiteral("INSERT INTO stray_thoughts (session_id, content, timestamp, completed, sort_order) "
                       "VALUES ($1, $2, $3, $4, $5)"),
        {i + 1, QStringLiteral("remember to buy tea and answer the letter %1").arg(i), instantFromMs(at),
         i % 4 == 0 ? 0 : 1, i % 11});
}

// Fills a migrated database with the history, in one transaction. Its days end on `lastDay`.
inline void fillFiveYearHistory(Database& db, QDate lastDay = lastHistoryDay) {
    inTransaction(db, [&] {
        for (int day = historyDays - 1; day >= 0; --day)
            for (int k = 0; k < sessionsPerDay; ++k)
                insertHistorySession(db, localMs(day, 10 + k * 20, lastDay),
                                     k); // 00:10 to 06:30, before "now"
        for (int i = 0; i < interruptionCount; ++i)
            insertHistoryInterruption(db, i, localMs(i % historyDays, 30 + i % 360, lastDay));
        for (int i = 0; i < thoughtCount; ++i)
            insertHistoryThought(db, i, localMs(i % historyDays, 40 + i % 360, lastDay));
    });
}

} // namespace rz::bench
