#include "domain/Statistics.h"

#include "core/Instant.h"
#include "domain/FocusSessions.h"
#include "persistence/UserSettings.h"

#include <algorithm>

namespace rz {

// Each figure is computed by the database or from one narrow column, never from whole records, so the
// data center stays instant after years of use.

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
    std::vector<qint64> starts = ctx.store.listCompletedSessionStartMs();
    std::sort(starts.begin(), starts.end());
    const QTimeZone zone = ctx.clock.timeZone();
    QDate day = localDate(ctx.clock.nowMs(), zone);
    // Walk back one local day at a time; a day counts when some start lies in [its midnight, the next).
    qint64 dayEnd = startOfLocalDayMs(day.addDays(1), zone);
    int streak = 0;
    while (true) {
        const qint64 dayStart = startOfLocalDayMs(day, zone);
        const auto it = std::lower_bound(starts.begin(), starts.end(), dayStart);
        if (it == starts.end() || *it >= dayEnd)
            return streak;
        ++streak;
        day = day.addDays(-1);
        dayEnd = dayStart;
    }
}

std::vector<DailyRecord> dailyRecords(DomainContext& ctx, int days) {
    std::vector<DailyRecord> records;
    if (days <= 0)
        return records;
    const QTimeZone zone = ctx.clock.timeZone();
    const QDate today = localDate(ctx.clock.nowMs(), zone);
    // Day boundaries, oldest first, then the sessions of the whole span in one read.
    std::vector<QString> bounds;
    for (int offset = days - 1; offset >= -1; --offset)
        bounds.push_back(instantFromMs(startOfLocalDayMs(today.addDays(-offset), zone)));
    std::vector<int> counts(static_cast<size_t>(days), 0);
    for (const SessionRecord& s : ctx.store.listSessionsBetween(bounds.front(), bounds.back())) {
        if (!s.completed)
            continue;
        const auto next = std::upper_bound(bounds.begin(), bounds.end(), s.startTime);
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
