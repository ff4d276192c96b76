#pragma once

#include "domain/FocusSessions.h"
#include "domain/OverdueAlert.h"
#include "domain/TimerModel.h"
#include "persistence/Records.h"
#include "persistence/UserSettings.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace rz {

class ChangeBroadcast;
class Clock;
class DataAccess;
class RingTone;
class UiCommandChannel;

// The timer page's state and algorithms, side panel included: the snapshot, the display pet, the clock
// model, the ending actions and the stray-thought operations. No widgets: the view draws what it holds
// and forwards the user's actions. Everything here is discarded with the page.
class TimerController : public QObject {
    Q_OBJECT
public:
    TimerController(DataAccess& access, RingTone& ring, const QString& preferencesPath,
                    QObject* parent = nullptr);
    ~TimerController() override;

    // Opens the channels and runs the first full reload.
    void open();
    // Starter pets, snapshot, display pet, unlocked pets, settings; `after` runs once applied (not when
    // the page has been closed meanwhile).
    void reload(std::function<void()> after = {});

    // Actions of the page.
    void start();
    void completeTask();
    void finishEarly();
    // Sends the interruption; `sent` runs afterwards unless the page has closed.
    void sendInterruption(const QString& type, const QString& note, std::function<void()> sent = {});

    // Actions of the side panel.
    enum class PictureAction { None, ChoosePet, Claim };
    // What a click on the display pet's picture does now; Claim has already been started.
    PictureAction clickPicture();
    void choosePet(qint64 petId);
    // Returns false when the text was not taken (wrong phase, blank); the field keeps it then.
    bool addThought(const QString& text);
    void completeThought(qint64 thoughtId);
    void dragStarted(qint64 thoughtId);
    void dragEnded();
    void dropOnto(qint64 targetId);
    std::optional<qint64> draggedItem() const { return m_dragged; }

    // A display frame: advances the clock and re-evaluates the alert.
    void frame();

    // What the view reads.
    const TimerModel& model() const { return m_model; }
    TimerPhase phase() const { return m_model.phase(); }
    bool isRestoring() const { return m_model.isRestoring(); }
    TimerDisplay display() const { return m_model.display(); }
    const TodaySnapshot& snapshot() const { return m_snapshot; }
    const std::optional<PetRecord>& displayPet() const { return m_displayPet; }
    const std::vector<PetRecord>& unlockedPets() const { return m_unlocked; }
    bool completionInFlight() const { return m_completionInFlight; }
    int baselineInboxCount() const { return m_baselineInboxCount; }
    QString phaseLine() const;
    QString bonusHint() const;
    QString dayOfMonth() const;
    QString pictureTooltip() const;
    qint64 nowMs() const { return m_model.nowMs(); }

    // The order after dropping `dragged` onto `target`: taken out and put at the target's index.
    static std::optional<std::vector<qint64>> reorderedIds(const std::vector<ThoughtRecord>& items,
                                                           qint64 dragged, qint64 target);
    static QString bonusHintFor(int completedCount, bool inboxEmpty);

Q_SIGNALS:
    // The shown data changed: redraw everything.
    void changed();
    // The clock advanced by a frame.
    void ticked();
    void framesWantedChanged(bool wanted);
    void rewardReady(int xp, bool early);
    void newEggClaimed(const QString& name);
    void showThoughtsRequested();
    void thoughtAddFailed(const QString& text);
    void petSelectionRequested();
    // This page started a session: its reward and interruption dialogs close.
    void sessionStartedHere();

private:
    struct ReloadResult;
    void applyReload(ReloadResult&& result);
    void setSessionCleared();
    void afterModelChange();
    void evaluateAlert();
    void broadcast();
    CompletionInput completionInput(qint64 elapsedMs, bool full) const;

    DataAccess& m_access;
    const Clock& m_clock;
    OverdueAlert m_alert;
    TimerModel m_model;
    TodaySnapshot m_snapshot;
    std::optional<PetRecord> m_displayPet;
    std::vector<PetRecord> m_unlocked;
    int m_baselineInboxCount = 0;
    bool m_completionInFlight = false;
    std::optional<qint64> m_dragged;
    ChangeBroadcast* m_changes = nullptr;
    UiCommandChannel* m_commands = nullptr;
    bool m_framesWanted = false;
    // One wake-up at the planned end, so the alert rings even while no frames arrive (window hidden).
    QTimer m_endTimer;
};

} // namespace rz
