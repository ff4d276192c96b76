/*
 * Keeps the clock model, the wake-up at the planned end, the ring alert and the desktop notice in
 * step. Control enters through frame(), through the end timer, or through afterModelChange() once
 * the model has been altered, and each path signals the views before both alerts follow the model.
 * frame() neither reschedules the timer nor reports frame demand, so a changed session has to go
 * through afterModelChange().
 */
#include "ui/timer/TimerViewController.h"

#include "domain/ChangeBroadcast.h"
#include "domain/DataAccess.h"
#include "ui/timer/OverdueNotice.h"

#include <algorithm>

namespace rz {

TimerViewController::TimerViewController(DataAccess& access, RingTone& ring, HandledOverdueSessions& handled,
                                         const QString& preferencesPath, QObject* parent)
    : QObject(parent), m_access(access), m_clock(access.clock()), m_alert(preferencesPath, ring, handled),
      m_notice(makeOverdueNotice(preferencesPath)) {
    m_model.tick(m_clock.nowMs());
    m_endTimer.setSingleShot(true);
    m_endTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_endTimer, &QTimer::timeout, this, [this] {
        m_model.tick(m_clock.nowMs());
        afterModelChange();
    });
}

TimerViewController::~TimerViewController() {
    if (m_changes)
        m_changes->close();
    if (m_commands)
        m_commands->close();
}

void TimerViewController::afterModelChange() {
    const auto& session = m_model.session();
    // The extra millisecond puts the wake-up just past the end: with endMs 10000 and the clock at
    // 4000 it waits 6001 ms. An end already passed gives 0, and the one-day cap keeps the value
    // within int.
    if (session && m_model.phase() == TimerPhase::Running)
        m_endTimer.start(
            int(std::clamp<qint64>(session->endMs() - m_clock.nowMs() + 1, 0, 24 * 3600 * 1000)));
    else
        m_endTimer.stop();
    const bool wanted = m_model.wantsFrames();
    if (wanted != m_framesWanted) {
        m_framesWanted = wanted;
        Q_EMIT framesWantedChanged(wanted);
    }
    Q_EMIT changed();
    m_alert.follow(m_model);
    m_notice.follow(m_model);
}

void TimerViewController::clearSession() {
    m_model.clearSession();
    afterModelChange();
}

void TimerViewController::frame() {
    m_model.tick(m_clock.nowMs());
    Q_EMIT ticked();
    m_alert.follow(m_model);
    m_notice.follow(m_model);
}

void TimerViewController::broadcast() {
    if (m_changes)
        m_changes->broadcast();
}

CompletionInput TimerViewController::completionInput(qint64 elapsedMs, bool full) const {
    return makeCompletionInput(m_snapshot.completedPomodoroCount, int(m_snapshot.inboxItems.size()),
                               m_baselineInboxCount, elapsedMs, full);
}

} // namespace rz
