#pragma once

#include "domain/FocusSessions.h"
#include "ui/timer/OverdueAlert.h"
#include "ui/timer/TimerModel.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace rz {

class ChangeBroadcast;
class Clock;
class DataAccess;
class RingTone;
class UiCommandChannel;

// What both timer views (the timer page and the mini window) hold alike: the day's snapshot, the clock
// model, the overdue alert, the change-notice channels and the wake-up at the planned end. No widgets.
class TimerViewController : public QObject {
    Q_OBJECT
public:
    ~TimerViewController() override;

    // A display frame: advances the clock and re-evaluates the alert.
    void frame();

    const TimerModel& model() const { return m_model; }
    TimerPhase phase() const { return m_model.phase(); }
    bool isRestoring() const { return m_model.isRestoring(); }
    TimerDisplay display() const { return m_model.display(); }
    const TodaySnapshot& snapshot() const { return m_snapshot; }
    bool completionInFlight() const { return m_completionInFlight; }
    int baselineInboxCount() const { return m_baselineInboxCount; }
    bool hasSession() const { return m_model.session().has_value(); }
    qint64 nowMs() const { return m_model.nowMs(); }

    // What an ending action passes for a session that has run `elapsedMs`: thoughts written since this
    // view's start count, those open before it do not.
    CompletionInput completionInput(qint64 elapsedMs, bool full) const;

Q_SIGNALS:
    // The shown data changed: redraw everything.
    void changed();
    // The clock advanced by a frame.
    void ticked();
    void framesWantedChanged(bool wanted);
    // An early finish before the reward threshold was stored as an interruption (after the reload):
    // the view says so under its clock.
    void shortFinishStored();

protected:
    TimerViewController(DataAccess& access, RingTone& ring, HandledOverdueSessions& handled,
                        const QString& preferencesPath, QObject* parent);

    // After the model changed: reschedule the wake-up, report whether frames are wanted, redraw, and
    // let the alert see the new phase, sound flag and session.
    void afterModelChange();
    void clearSession();
    void broadcast();

    DataAccess& m_access;
    const Clock& m_clock;
    OverdueAlert m_alert;
    // The desktop notice beside the ring, with its own mark.
    OverdueAlert m_notice;
    TimerModel m_model;
    TodaySnapshot m_snapshot;
    int m_baselineInboxCount = 0;
    bool m_completionInFlight = false;
    ChangeBroadcast* m_changes = nullptr;
    UiCommandChannel* m_commands = nullptr;

private:
    bool m_framesWanted = false;
    // Frames stop while the window is hidden; this one wake-up at the planned end still rings the alert.
    QTimer m_endTimer;
};

} // namespace rz
