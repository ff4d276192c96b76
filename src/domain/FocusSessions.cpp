/*
 * Runs the life of a focus session against the store: start, completion with a reward,
 * interruption, and the summary of the day that views read. A session counts as running while the
 * store's active record has neither an end time nor the completed flag, and both ways of ending
 * one depend on that test. Each ending closes the record and passes its experience to the pet code
 * inside one atomically() call. The day's figures are all selected by the local-midnight range
 * built here.
 */
#include "domain/FocusSessions.h"

#include "core/Instant.h"
#include "domain/DomainError.h"
#include "domain/PetGrowth.h"
#include "domain/ThoughtInboxInternal.h"
#include "persistence/UserSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace rz {

QString localDateKey(qint64 ms, const QTimeZone& zone) {
    return localDateKeyOf(ms, zone);
}

QString localDateKey(const QString& instant, const QTimeZone& zone) {
    const std::optional<qint64> ms = msFromInstant(instant);
    return ms ? localDateKeyOf(*ms, zone) : QString();
}

QString todayKey(const Clock& clock) {
    return localDateKeyOf(clock.nowMs(), clock.timeZone());
}

// The end is the midnight of the next calendar day, not the start plus 24 hours, so a day of 23 or
// 25 hours at a clock change is covered exactly.
InstantRange localDayRange(const QDate& day, const QTimeZone& zone) {
    return {instantFromMs(startOfLocalDayMs(day, zone)),
            instantFromMs(startOfLocalDayMs(day.addDays(1), zone))};
}

QDate localDate(qint64 ms, const QTimeZone& zone) {
    return QDateTime::fromMSecsSinceEpoch(ms, zone).date();
}

qint64 plannedDurationMs(qint64 durationMinutes) {
    constexpr qint64 maxMinutes = qint64(100) * 366 * 24 * 60;
    // Clamping comes before the multiplication, so no stored length can overflow: the largest
    // result is 52,704,000 minutes * 60000, about 3.16e12 ms. A negative length becomes 0.
    return std::clamp<qint64>(durationMinutes, 0, maxMinutes) * 60000;
}

// An unfinished session is judged by its minutes alone: 9 give 0.5, 10 give 1.5. A full one is
// judged by its place in the day, and one to three thoughts lift places 2 to 9 to 3. The fifth
// session thus gets 3 with two thoughts but 1 with none or with four; the first gets 3 and the
// tenth 0 whatever the thoughts.
XpReward calculateXpReward(const CompletionInput& input) {
    double multiplier;
    if (!input.isFullComplete) {
        multiplier = input.completedMinutes < 10 ? 0.5 : 1.5;
    } else {
        const bool bonus = input.thoughtCount >= 1 && input.thoughtCount <= 3;
        const int index = input.todayPomodoroIndex;
        if (index <= 1)
            multiplier = 3;
        else if (index <= 4)
            multiplier = bonus ? 3 : 2;
        else if (index <= 7)
            multiplier = bonus ? 3 : 1;
        else if (index <= 9)
            multiplier = bonus ? 3 : 0.5;
        else
            multiplier = 0;
    }
    // Rounds to the nearest whole point, halves upward, where a plain cast would cut the fraction
    // off.
    return {static_cast<int>(std::lround(sessionBaseExperience * multiplier)), multiplier};
}

namespace {

// Throws before the caller has written anything, so a refused completion or interruption leaves
// the store's sessions as they were.
SessionRecord requireRunning(DataStore& store) {
    std::optional<SessionRecord> running = store.getActiveSession();
    if (!running || running->endTime || running->completed)
        throw DomainError(QString::fromUtf8(messages::noRunningSession));
    return *running;
}

void awardFromStore(DomainContext& ctx, qint64 amount) {
    awardExperience(ctx, ctx.store.listPets(), amount);
}

} // namespace

std::optional<SessionRecord> getRunningSession(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    std::optional<SessionRecord> active = ctx.store.getActiveSession();
    if (active && !active->endTime && !active->completed)
        return active;
    return std::nullopt;
}

SessionRecord startFocusSession(DomainContext& ctx, int plannedMinutes) {
    initializeDatabase(ctx.store);
    if (ctx.store.getActiveSession())
        throw DomainError(QString::fromUtf8(messages::sessionAlreadyRunning));
    SessionRecord session;
    session.startTime = instantFromMs(ctx.clock.nowMs());
    session.endTime = std::nullopt;
    session.durationMinutes = plannedMinutes;
    session.completed = false;
    session.petXpGained = 0;
    session.overtimeSeconds = 0;
    // The id comes from the store, so the returned record can be used to refer to the saved row.
    session.id = ctx.store.createSession(session);
    return session;
}

// The reward rests on the caller's input alone, while overtime is worked out from the stored start
// and the clock.
XpReward completeFocusSession(DomainContext& ctx, const CompletionInput& input) {
    initializeDatabase(ctx.store);
    const SessionRecord running = requireRunning(ctx.store);
    const qint64 endMs = ctx.clock.nowMs();
    const XpReward reward = calculateXpReward(input);

    qint64 overtimeSeconds = 0;
    // A start text that can't be read as an instant leaves overtime at 0 instead of blocking the
    // completion. Otherwise whole seconds past the planned end count: 25 planned minutes ended
    // after 26 min 30.9 s give 90.
    if (const auto startMs = msFromInstant(running.startTime)) {
        const qint64 plannedEnd = *startMs + plannedDurationMs(running.durationMinutes);
        if (endMs > plannedEnd)
            overtimeSeconds = (endMs - plannedEnd) / 1000;
    }
    SessionPatch patch;
    patch.endTime = std::optional<QString>(instantFromMs(endMs));
    patch.completed = true;
    patch.petXpGained = reward.xp;
    patch.overtimeSeconds = overtimeSeconds;
    ctx.store.atomically([&] {
        ctx.store.updateSession(running.id, patch);
        awardFromStore(ctx, reward.xp);
    });
    return reward;
}

void interruptFocusSession(DomainContext& ctx, const QString& type, const QString& note) {
    initializeDatabase(ctx.store);
    ctx.store.atomically([&] {
        const SessionRecord running = requireRunning(ctx.store);
        // One reading serves both as the interruption's timestamp and as the session's end, so the
        // two match exactly.
        const QString at = instantFromMs(ctx.clock.nowMs());

        InterruptionRecord interruption;
        interruption.sessionId = running.id;
        interruption.type = type;
        interruption.note = note;
        interruption.timestamp = at;
        ctx.store.createInterruption(interruption);

        SessionPatch patch;
        patch.endTime = std::optional<QString>(at);
        patch.completed = false;
        // A flat 5 points, independent of the time spent; the same amount must go to the award
        // below.
        patch.petXpGained = 5;
        patch.overtimeSeconds = 0;
        ctx.store.updateSession(running.id, patch);

        awardFromStore(ctx, 5);
    });
}

TodaySnapshot loadTodaySnapshot(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    const QTimeZone zone = ctx.clock.timeZone();
    const QDate today = localDate(ctx.clock.nowMs(), zone);
    // Only today's rows are read: bounds at local midnight, compared as instant texts in SQL.
    const InstantRange range = localDayRange(today, zone);

    TodaySnapshot snapshot;
    if (auto active = ctx.store.getActiveSession(); active && !active->endTime && !active->completed)
        snapshot.runningSession = std::move(active);
    snapshot.completedPomodoroCount =
        static_cast<int>(ctx.store.countCompletedSessions(range.from, range.to));
    for (InterruptionRecord& r : ctx.store.listInterruptionsBetween(range.from, range.to)) {
        if (r.type == u"internal")
            snapshot.internalInterruptions.push_back(std::move(r));
        else if (r.type == u"external")
            snapshot.externalInterruptions.push_back(std::move(r));
        // Counts every type, so the total can exceed the internal and external counts together
        // when a row has some other type.
        ++snapshot.interruptionCount;
    }
    snapshot.internalInterruptionCount = static_cast<int>(snapshot.internalInterruptions.size());
    snapshot.externalInterruptionCount = static_cast<int>(snapshot.externalInterruptions.size());
    if (const auto review = ctx.store.getDailyReview(today.toString(QStringLiteral("yyyy-MM-dd")))) {
        snapshot.reflection = review->content;
        // Taken from the flag, not from the row's existence: a stored review without the flag
        // still shows its text but doesn't count as submitted.
        snapshot.reviewSubmitted = review->isFirstSubmission;
    }
    snapshot.inboxItems = inboxOf(ctx.store, range);
    return snapshot;
}

// With 3 completed sessions, an inbox grown from 2 to 4 and 754,000 ms elapsed, this gives place
// 4, 2 thoughts and 12 minutes.
CompletionInput makeCompletionInput(int completedPomodoroCount, int inboxCountNow, int inboxCountAtStart,
                                    qint64 elapsedMs, bool full) {
    CompletionInput in;
    in.todayPomodoroIndex = completedPomodoroCount + 1;
    // The inbox may hold fewer items than at the start, hence the floor at 0.
    in.thoughtCount = std::max(0, inboxCountNow - inboxCountAtStart);
    in.isFullComplete = full;
    in.completedMinutes = int(std::max<qint64>(0, elapsedMs) / 60000);
    return in;
}

QString shownInterruptionNote(const QString& stored) {
    return stored == QString::fromUtf8(earlyFinishNote)
               ? QCoreApplication::translate("rz::FocusSessions", earlyFinishNote)
               : stored;
}

} // namespace rz
