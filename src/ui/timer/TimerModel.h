#pragma once

#include "domain/FocusSessions.h"
#include "persistence/UserSettings.h"

#include <QString>
#include <optional>

namespace rz {

namespace timer {
// Planned length a view assumes until it has read the settings.
inline constexpr int DEFAULT_DURATION_MINUTES = 25;
// Configured minutes are divided by this before starting and before the idle display.
inline constexpr int DURATION_DIVISOR = 1;
// Elapsed focus time from which an early finish completes the session with a reward.
inline constexpr qint64 EARLY_FINISH_REWARD_MS = 600000;
inline constexpr double RING_RADIUS = 88;
inline constexpr double RING_CIRCUMFERENCE = 2 * 3.14159265358979323846 * RING_RADIUS;
// Shown while a view has not finished its first load.
inline constexpr const char* RESTORING_TEXT = "--:--";
} // namespace timer

// The note under the clock after an early finish too short for a reward, stored as an interruption.
QString shortFinishNote();

// What a view keeps of the running session.
struct RunningSessionView {
    qint64 sessionId = 0;
    qint64 startedAtMs = 0;
    qint64 durationMs = 0;

    qint64 endMs() const { return startedAtMs + durationMs; }
    qint64 remainingMs(qint64 nowMs) const;
    qint64 overtimeMs(qint64 nowMs) const;
    // At the exact end instant the session is already overdue.
    bool isOverdue(qint64 nowMs) const { return endMs() <= nowMs; }
    // Elapsed share of the planned length, 0 to 1.
    double progress(qint64 nowMs) const;
    // How long from `nowMs` the remaining second shown stays the same (1 to 1000 ms); 0 once overdue.
    qint64 msToNextSecond(qint64 nowMs) const;
    // How long from `nowMs` a ring of `steps` drawn steps shows the same arc (at least 1 ms); 0 once
    // overdue or when the ring never moves.
    qint64 msToNextArcStep(qint64 nowMs, double steps) const;

    bool operator==(const RunningSessionView&) const = default;
};

// The view record of a session row; none when its start is not a readable instant.
std::optional<RunningSessionView> runningSessionViewOf(const SessionRecord& session);

enum class TimerPhase { Idle, Running, Overdue };
// "idle", "running" or "overdue".
QString timerPhaseName(TimerPhase phase);
TimerPhase timerPhaseOf(const std::optional<RunningSessionView>& view, qint64 nowMs);

// mm:ss with minutes uncapped; remaining rounds up to the next second, overtime down.
QString formatRemaining(qint64 ms);
QString formatOvertime(qint64 ms);

// What a clock face shows at one instant.
struct TimerDisplay {
    TimerPhase phase = TimerPhase::Idle;
    bool restoring = true;
    QString mainText;
    std::optional<QString> overtimeText; // only while overdue
    double progress = 0;                 // ring share, 0 to 1
    // The stroke offset of the progress arc: a dash of RING_CIRCUMFERENCE shifted by this much.
    double ringDashOffset() const { return timer::RING_CIRCUMFERENCE * (1.0 - progress); }
};

// What a clock face tells assistive technology. The name changes only with the phase (a screen reader
// announces that); the description carries the time shown ("24:59", "00:00，已超时 01:05": the overtime is
// drawn bare below the clock, so the text says what that figure is), read on demand.
QString clockAccessibleName(const QString& face, const TimerDisplay& display);
QString clockAccessibleDescription(const TimerDisplay& display);

// One view's clock state: the view record, `now`, the restoring flag and the settings read with the
// last load. It only reads; the view calls the session operations itself.
class TimerModel {
public:
    bool isRestoring() const { return m_restoring; }
    const std::optional<RunningSessionView>& session() const { return m_session; }
    qint64 nowMs() const { return m_nowMs; }
    int configuredMinutes() const { return m_configuredMinutes; }
    bool soundEnabled() const { return m_soundEnabled; }
    // True while the frame clock must tick (a view record is held).
    bool wantsFrames() const { return m_session.has_value(); }

    // After every snapshot load (also a failed one, with an empty snapshot): ends restoring, keeps the
    // held record when the running session is the same one, replaces or clears it otherwise, and takes
    // the settings read by the same load, if any.
    void applyLoad(const TodaySnapshot& snapshot, const std::optional<UserSettings>& settings, qint64 nowMs);
    // Takes the settings alone (a load that read only them).
    void applySettings(const UserSettings& settings);
    // This view started a session: show the full planned time from its start instant.
    void sessionStarted(const SessionRecord& session);
    // Ending actions clear the record before they call the service, so the idle state shows at once.
    void clearSession();
    // A display frame.
    void tick(qint64 nowMs) { m_nowMs = nowMs; }

    TimerPhase phase() const { return timerPhaseOf(m_session, m_nowMs); }
    // The planned length of a new session: the configured minutes divided by DURATION_DIVISOR.
    int plannedMinutes() const;
    TimerDisplay display() const;
    // The session id while overdue, for the alert.
    std::optional<qint64> overdueSessionId() const;

private:
    bool m_restoring = true;
    std::optional<RunningSessionView> m_session;
    qint64 m_nowMs = 0;
    int m_configuredMinutes = timer::DEFAULT_DURATION_MINUTES;
    bool m_soundEnabled = true;
};

} // namespace rz
