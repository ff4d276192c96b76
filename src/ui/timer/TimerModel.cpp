/*
 * Works out what a timer view shows from a session row and a time in milliseconds passed in by the
 * caller. A load or a fresh start turns the row into a small view record, ticks move the model's
 * `now`, and display() derives phase, texts and ring share from those two. The functions that
 * return a wait must round the way the texts and the arc do, or a view would wake too early or too
 * late.
 */
#include "ui/timer/TimerModel.h"

#include "core/Instant.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace rz {

qint64 RunningSessionView::remainingMs(qint64 nowMs) const {
    return std::max<qint64>(endMs() - nowMs, 0);
}

// Mirrors the rounding up in formatRemaining(): with 1500 ms left the face shows 2 s until 1000
// are left, so the wait is 1499 % 1000 + 1 = 500. Taking 1 off first makes 2000 ms left wait 1000,
// not 0.
qint64 RunningSessionView::msToNextSecond(qint64 nowMs) const {
    const qint64 left = endMs() - nowMs;
    return left <= 0 ? 0 : (left - 1) % 1000 + 1;
}

qint64 RunningSessionView::msToNextArcStep(qint64 nowMs, double steps) const {
    if (isOverdue(nowMs) || durationMs <= 0 || steps <= 0)
        return 0;
    // The arc is drawn at lround(progress × steps): it moves when progress × steps passes the next half.
    const double next = std::floor(progress(nowMs) * steps + 0.5) + 0.5;
    // Over 1,500,000 ms and 100 steps, progress 0 gives next = 0.5, so the arc first moves 7500 ms
    // after the start.
    const double at = double(startedAtMs) + next / steps * double(durationMs);
    // Rounded up so the wake-up does not precede the step; at least 1, since 0 means there is
    // nothing to wait for.
    return std::max<qint64>(1, qint64(std::ceil(at - double(nowMs))));
}

qint64 RunningSessionView::overtimeMs(qint64 nowMs) const {
    return std::max<qint64>(nowMs - endMs(), 0);
}

double RunningSessionView::progress(qint64 nowMs) const {
    if (durationMs <= 0)
        return isOverdue(nowMs) ? 1.0 : 0.0;
    // The clamp holds the share at 0 when `nowMs` lies before the start.
    const double p = static_cast<double>(nowMs - startedAtMs) / static_cast<double>(durationMs);
    return std::clamp(p, 0.0, 1.0);
}

std::optional<RunningSessionView> runningSessionViewOf(const SessionRecord& session) {
    const std::optional<qint64> start = msFromInstant(session.startTime);
    if (!start)
        return std::nullopt;
    return RunningSessionView{session.id, *start, plannedDurationMs(session.durationMinutes)};
}

QString timerPhaseName(TimerPhase phase) {
    switch (phase) {
    case TimerPhase::Running:
        return QStringLiteral("running");
    case TimerPhase::Overdue:
        return QStringLiteral("overdue");
    case TimerPhase::Idle:
        break;
    }
    return QStringLiteral("idle");
}

TimerPhase timerPhaseOf(const std::optional<RunningSessionView>& view, qint64 nowMs) {
    if (!view)
        return TimerPhase::Idle;
    return view->isOverdue(nowMs) ? TimerPhase::Overdue : TimerPhase::Running;
}

QString formatRemaining(qint64 ms) {
    // Rounded up, so the display reaches 00:00 exactly at the end.
    return minutesSecondsText(ms <= 0 ? 0 : ms / 1000 + (ms % 1000 != 0 ? 1 : 0));
}

QString formatOvertime(qint64 ms) {
    return minutesSecondsText(ms <= 0 ? 0 : ms / 1000);
}

void TimerModel::applySettings(const UserSettings& settings) {
    m_configuredMinutes = settings.pomodoroDurationMinutes;
    m_soundEnabled = settings.soundEnabled;
}

// Time and settings are taken before the early return, so they apply even when the held session
// stays. Sessions are matched by id alone.
void TimerModel::applyLoad(const TodaySnapshot& snapshot, const std::optional<UserSettings>& settings,
                           qint64 nowMs) {
    m_restoring = false;
    m_nowMs = nowMs;
    if (settings)
        applySettings(*settings);
    std::optional<RunningSessionView> fresh;
    if (snapshot.runningSession)
        fresh = runningSessionViewOf(*snapshot.runningSession);
    // The same session keeps its record, so the frame clock runs on undisturbed.
    if (fresh && m_session && m_session->sessionId == fresh->sessionId)
        return;
    m_session = fresh;
}

void TimerModel::sessionStarted(const SessionRecord& session) {
    if (auto view = runningSessionViewOf(session)) {
        m_session = view;
        // With `now` at the start instant, a 25-minute session opens at 25:00 however long storing
        // it took.
        m_nowMs = view->startedAtMs;
    }
}

void TimerModel::clearSession() {
    m_session.reset();
}

int TimerModel::plannedMinutes() const {
    return m_configuredMinutes / timer::DURATION_DIVISOR;
}

TimerDisplay TimerModel::display() const {
    TimerDisplay d;
    d.restoring = m_restoring;
    if (m_restoring) {
        d.mainText = QString::fromLatin1(timer::RESTORING_TEXT);
        return d;
    }
    // Running and Overdue imply a held session, so their cases dereference it without a check.
    d.phase = phase();
    switch (d.phase) {
    case TimerPhase::Idle:
        // Widened before multiplying, as a 32-bit int would overflow from 35,792 minutes on.
        d.mainText =
            formatRemaining(static_cast<qint64>(m_configuredMinutes) * 60000 / timer::DURATION_DIVISOR);
        break;
    case TimerPhase::Running:
        d.mainText = formatRemaining(m_session->remainingMs(m_nowMs));
        d.progress = m_session->progress(m_nowMs);
        break;
    case TimerPhase::Overdue:
        d.mainText = formatRemaining(0);
        d.overtimeText = formatOvertime(m_session->overtimeMs(m_nowMs));
        d.progress = 1.0;
        break;
    }
    return d;
}

std::optional<qint64> TimerModel::overdueSessionId() const {
    if (m_restoring || phase() != TimerPhase::Overdue)
        return std::nullopt;
    return m_session->sessionId;
}

QString shortFinishNote() {
    return QCoreApplication::translate("rz::TimerModel", "不足 10 分钟，本次记为中断，获得 5 经验值。");
}

QString clockAccessibleName(const QString& face, const TimerDisplay& d) {
    // The macro only marks the text for extraction; the lookup is in the return, so it follows the
    // current language.
    const char* state = QT_TRANSLATE_NOOP("rz::TimerModel", "就绪");
    if (d.restoring)
        state = QT_TRANSLATE_NOOP("rz::TimerModel", "恢复中");
    else if (d.phase == TimerPhase::Running)
        state = QT_TRANSLATE_NOOP("rz::TimerModel", "专注中");
    else if (d.phase == TimerPhase::Overdue)
        state = QT_TRANSLATE_NOOP("rz::TimerModel", "已超时");
    return face + QStringLiteral(" · ") + QCoreApplication::translate("rz::TimerModel", state);
}

QString clockAccessibleDescription(const TimerDisplay& d) {
    //: What a screen reader says of an overdue clock: the time shown (%1), then the overtime (%2).
    return d.overtimeText && d.phase == TimerPhase::Overdue && !d.restoring
               ? QCoreApplication::translate("rz::TimerModel", "%1，已超时 %2")
                     .arg(d.mainText, *d.overtimeText)
               : d.mainText;
}

} // namespace rz
