/*
 * Counts completed sessions per local day of one year and derives the year's figures from those
 * counts. loadYearCounts settles the year, reads its starts in one range and sorts them into days;
 * computeYearFigures needs no database and works on any list of daily counts whose first entry is
 * January 1st.
 */
#include "domain/YearRecords.h"

#include "core/Instant.h"
#include "domain/FocusSessions.h"
#include "persistence/UserSettings.h"

#include <algorithm>
#include <array>

namespace rz {

YearFigures computeYearFigures(int year, const std::vector<int>& counts) {
    YearFigures f;
    const QDate first(year, 1, 1);
    if (!first.isValid())
        return f;
    std::array<qint64, 7> byWeekday{};
    int run = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        // A negative count is taken as 0, so it cannot lower the total and it ends a streak.
        const int n = std::max(counts[i], 0);
        f.total += n;
        const QDate day = first.addDays(qint64(i));
        byWeekday[size_t(day.dayOfWeek() - 1)] += n;
        if (n > f.bestCount) {
            f.bestCount = n;
            f.bestDay = day;
        }
        run = n > 0 ? run + 1 : 0;
        f.longestStreak = std::max(f.longestStreak, run);
    }
    qint64 most = 0;
    for (int d = 0; d < 7; ++d)
        if (byWeekday[size_t(d)] > most) {
            most = byWeekday[size_t(d)];
            f.bestWeekday = d + 1;
        }
    return f;
}

YearCounts loadYearCounts(DomainContext& ctx, int year) {
    initializeDatabase(ctx.store);
    YearCounts y;
    const QTimeZone zone = ctx.clock.timeZone();
    y.today = localDate(ctx.clock.nowMs(), zone);
    y.currentYear = y.today.year();
    y.firstYear = y.currentYear;
    if (const auto first = ctx.store.firstCompletedSessionStart())
        if (const auto ms = msFromStoredInstant(first->toStdString()))
            y.firstYear = std::min(y.currentYear, localDate(*ms, zone).year());
    // Zero is handled before the clamp, which would otherwise turn it into the first year. With
    // records from 2022 and 2025 as the current year, 0 gives 2025 and 2019 gives 2022.
    y.year = year == 0 ? y.currentYear : std::clamp(year, y.firstYear, y.currentYear);

    // Every local midnight of the year and the next year's first: a start belongs to the day whose
    // midnight is the last one at or before it, whatever a change of summer time did to that day.
    const QDate jan1(y.year, 1, 1);
    const int days = jan1.daysInYear();
    std::vector<qint64> bounds;
    bounds.reserve(size_t(days) + 1);
    for (int i = 0; i <= days; ++i)
        bounds.push_back(startOfLocalDayMs(jan1.addDays(i), zone));
    y.counts.assign(size_t(days), 0);
    const std::vector<qint64> starts = ctx.store.listCompletedSessionStartMsBetween(
        instantFromMs(bounds.front()), instantFromMs(bounds.back()));
    size_t day = 0;
    for (const qint64 start : starts) { // ascending
        // The day index only moves forward, so starts and midnights are each passed once; this
        // depends on the starts being in ascending order.
        while (day + 1 < bounds.size() && start >= bounds[day + 1])
            ++day;
        // A start at or after the closing midnight moves the index past the last day and is not
        // counted.
        if (day < y.counts.size() && start >= bounds[day])
            ++y.counts[day];
    }
    return y;
}

} // namespace rz
