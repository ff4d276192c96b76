#include "domain/Statistics.h"

#include "core/Instant.h"
#include "domain/FocusSessions.h"
#include "persistence/UserSettings.h"

#include <algorithm>

namespace rz {

// Each figure is read through an index of the stored start instants (counts in SQL, one narrow column
// otherwise), never from whole tables, so the data center stays instant after years of use.

namespace {

qint64 totalPomodoros(DomainContext& ctx) {
    return ctx.store.countCompletedSessions(std::nullopt, std::nullopt);
}

qint64 monthPomodoros(DomainContext& ctx) {
    const QTimeZone zone = ctx.clock.timeZone();
    const QDate today = localDate(ctx.clock.nowMs(), zone);
    const QDate first(today.year(), today.month(), 1);
    return ctx.store.countCompletedSessions(instantFromMs(startOfLocalDayMs(first, zone)), std::nullopt);
}

int streakDays(DomainContext& ctx) {
    // Walk back from today through the completed starts, latest first: each local day's midnight is
    // worked out once, when the walk reaches it, and the first day without a start ends the walk, so
    // the cost follows the streak, not the history.
    const QTimeZone zone = ctx.clock.timeZone();
    QDate day = localDate(ctx.clock.nowMs(), zone);
    qint64 dayStart = startOfLocalDayMs(day, zone);
    int streak = 0;
    bool dayCounted = false;
    ctx.store.visitCompletedSessionStartsBefore(
        instantFromMs(startOfLocalDayMs(day.addDays(1), zone)), [&](std::string_view start) {
            const std::optional<qint64> ms = msFromStoredInstant(start);
            if (!ms)
                return true; // lies on no day
            while (*ms < dayStart) {
                if (!dayCounted)
                    return false;
                day = day.addDays(-1);
                dayStart = startOfLocalDayMs(day, zone);
                dayCounted = false;
            }
            if (!dayCounted) {
                dayCounted = true;
                ++streak;
            }
            return true;
        });
    return streak;
}

std::vector<DailyRecord> dailyRecords(DomainContext& ctx, int days) {
    std::vector<DailyRecord> records;
    if (days <= 0)
        return records;
    const QTimeZone zone = ctx.clock.timeZone();
    const QDate today = localDate(ctx.clock.nowMs(), zone);
    // Day boundaries, oldest first, then the completed starts of the whole span in one index read.
    std::vector<QString> bounds;
    for (int offset = days - 1; offset >= -1; --offset)
        bounds.push_back(instantFromMs(startOfLocalDayMs(today.addDays(-offset), zone)));
    std::vector<int> counts(static_cast<size_t>(days), 0);
    for (const QString& start : ctx.store.listCompletedSessionStartsBetween(bounds.front(), bounds.back())) {
        const auto next = std::upper_bound(bounds.begin(), bounds.end(), start);
        const auto index = static_cast<size_t>(next - bounds.begin()) - 1;
        if (index < counts.size())
            ++counts[index];
    }
    for (int offset = 0; offset < days; ++offset)
        records.push_back({today.addDays(-offset).toString(QStringLiteral("yyyy-MM-dd")),
                           counts[static_cast<size_t>(days - 1 - offset)]});
    return records;
}

} // namespace

qint64 countTotalPomodoros(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    return totalPomodoros(ctx);
}

qint64 countMonthPomodoros(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    return monthPomodoros(ctx);
}

int computeStreakDays(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    return streakDays(ctx);
}

std::vector<DailyRecord> listDailyRecords(DomainContext& ctx, int days) {
    initializeDatabase(ctx.store);
    return dailyRecords(ctx, days);
}

DataCenterStats loadDataCenterStats(DomainContext& ctx, int days) {
    // One initialisation for the four figures, read in one go.
    initializeDatabase(ctx.store);
    DataCenterStats stats;
    stats.totalPomodoros = totalPomodoros(ctx);
    stats.monthPomodoros = monthPomodoros(ctx);
    stats.streakDays = streakDays(ctx);
    stats.dailyRecords = dailyRecords(ctx, days);
    return stats;
}

} // namespace rz
