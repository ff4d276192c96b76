#pragma once

#include "domain/DomainContext.h"
#include "persistence/Records.h"

#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace rz {

// What the caller of completeFocusSession knows about the session it ends.
struct CompletionInput {
    int todayPomodoroIndex = 1; // the caller's completedPomodoroCount + 1
    int thoughtCount = 0;       // inbox items written during this session, never below 0
    bool isFullComplete = true; // the planned length has been reached
    int completedMinutes = 0;   // whole minutes since the start
};

// The input of a completion as a timer view builds it: its snapshot's count + 1, the inbox items written
// since that view started the session (never below 0), and the time since the start.
CompletionInput makeCompletionInput(int completedPomodoroCount, int inboxCountNow, int inboxCountAtStart,
                                    qint64 elapsedMs, bool full);

struct XpReward {
    int xp = 0;
    double multiplier = 0;
    bool operator==(const XpReward&) const = default;
};

// The state of the day as the timer views, the settings page and the review page read it.
struct TodaySnapshot {
    std::optional<SessionRecord> runningSession;
    std::vector<ThoughtRecord> inboxItems;
    int completedPomodoroCount = 0;
    int interruptionCount = 0;
    int internalInterruptionCount = 0;
    int externalInterruptionCount = 0;
    std::vector<InterruptionRecord> internalInterruptions;
    std::vector<InterruptionRecord> externalInterruptions;
    QString reflection;
    bool reviewSubmitted = false;
};

// The note of the internal interruption an early finish below ten minutes is logged as. The note is
// stored as it is here (Chinese); shownInterruptionNote() gives it in the interface's language.
inline constexpr const char* earlyFinishNote =
    QT_TRANSLATE_NOOP("rz::FocusSessions", "提前完成（未达奖励阈值）");
// What the interface shows of a stored interruption note: the early-finish note translated, any
// other note (the user's own words) as stored.
QString shownInterruptionNote(const QString& stored);

// The local date (YYYY-MM-DD) of an instant, in the clock's time zone. A text that is no instant has
// no date: the empty text, which matches no day.
QString localDateKey(qint64 ms, const QTimeZone& zone);
QString localDateKey(const QString& instant, const QTimeZone& zone);
// Today in the clock's zone.
QString todayKey(const Clock& clock);
// The local calendar date of an instant.
QDate localDate(qint64 ms, const QTimeZone& zone);

// The instants (UTC texts) of local midnight starting a day and the next one: [from, to).
struct InstantRange {
    QString from;
    QString to;
};
InstantRange localDayRange(const QDate& day, const QTimeZone& zone);

// A session's planned length in milliseconds; a damaged row's length is kept within 0 to 100 years.
qint64 plannedDurationMs(qint64 durationMinutes);

XpReward calculateXpReward(const CompletionInput& input);

SessionRecord startFocusSession(DomainContext& ctx, int plannedMinutes);
XpReward completeFocusSession(DomainContext& ctx, const CompletionInput& input);
void interruptFocusSession(DomainContext& ctx, const QString& type, const QString& note);
std::optional<SessionRecord> getRunningSession(DomainContext& ctx);
TodaySnapshot loadTodaySnapshot(DomainContext& ctx);

} // namespace rz
