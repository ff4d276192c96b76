#pragma once

// Ten years of daily use, for the benchmarks that show what a long history costs. Same zone, "now"
// and day layout as the five-year history.

#include "FiveYearHistory.h"

namespace rz::bench {

inline constexpr int tenYearDays = 10 * 365;
inline constexpr int tenYearSessions = 73000;
inline constexpr int tenYearInterruptions = 40000;
inline constexpr int tenYearThoughts = 40000;

// With gaps, every 25th day counted back from the 17th has no session, so today's streak is 17 days;
// without, every day of the ten years has one and the streak is 3,650 days.
inline bool isTenYearGap(int daysAgo, bool withGaps) {
    return withGaps && daysAgo % 25 == 17;
}

// Fills a migrated database with the history, in one transaction: the sessions spread evenly over the
// days that have any (20 or 21 a day, every fifth one interrupted, all before "now"), the interruptions
// and thoughts over every day, and one submitted review a day. Its days end on `lastDay`.
inline void fillTenYearHistory(Database& db, bool withGaps, QDate lastDay = lastHistoryDay) {
    int activeDays = 0;
    for (int day = 0; day < tenYearDays; ++day)
        activeDays += isTenYearGap(day, withGaps) ? 0 : 1;
    inTransaction(db, [&] {
        int active = 0;
        for (int day = tenYearDays - 1; day >= 0; --day) {
            if (isTenYearGap(day, withGaps))
                continue;
            const int count =
                tenYearSessions / activeDays + (active++ < tenYearSessions % activeDays ? 1 : 0);
            for (int k = 0; k < count; ++k)
                insertHistorySession(db, localMs(day, 10 + k * 20, lastDay), k); // 00:10 to 07:10
        }
        for (int i = 0; i < tenYearInterruptions; ++i)
            insertHistoryInterruption(db, i, localMs(i % tenYearDays, 30 + i % 360, lastDay));
        for (int i = 0; i < tenYearThoughts; ++i)
            insertHistoryThought(db, i, localMs(i % tenYearDays, 40 + i % 360, lastDay));
        for (int day = tenYearDays - 1; day >= 0; --day) {
            const qint64 at = localMs(day, 22 * 60, lastDay);
            db.execute(QStringLiteral("INSERT INTO reflections (date, content, is_first_submission, "
                                      "submitted_at, updated_at) VALUES ($1, $2, 1, $3, $3)"),
                       {lastDay.addDays(-day).toString(QStringLiteral("yyyy-MM-dd")),
                        QStringLiteral("a calm day, two long sessions before lunch"), instantFromMs(at)});
        }
    });
}

// The last day of a history written for a program on the system clock: the latest day whose 08:00 (the
// history's "now") has passed in the history's zone, so every session lies before the real now. Run
// such a program in that zone (TZ=Europe/Berlin) for its days to be the history's.
inline QDate lastDayForSystemClock() {
    const QDateTime now = QDateTime::currentDateTime().toTimeZone(zone);
    return now.time() >= QTime(8, 0) ? now.date() : now.date().addDays(-1);
}

} // namespace rz::bench
