#pragma once

#include "ui/timer/TimerViewController.h"

#include "persistence/Records.h"
#include "persistence/UserSettings.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace rz {

class DataAccess;

// The timer page's state and algorithms, side panel included: the snapshot, the display pet, the clock
// model, the ending actions and the stray-thought operations. No widgets: the view draws what it holds
// and forwards the user's actions. Everything here is discarded with the page.
class TimerController : public TimerViewController {
    Q_OBJECT
public:
    TimerController(DataAccess& access, RingTone& ring, HandledOverdueSessions& handled,
                    const QString& preferencesPath, QObject* parent = nullptr);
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

    // What the view reads.
    const std::optional<PetRecord>& displayPet() const { return m_displayPet; }
    const std::vector<PetRecord>& unlockedPets() const { return m_unlocked; }
    QString phaseLine() const;
    QString bonusHint() const;
    QString dayOfMonth() const;
    QString pictureTooltip() const;

    // The order after dropping `dragged` onto `target`: taken out and put at the target's index.
    static std::optional<std::vector<qint64>> reorderedIds(const std::vector<ThoughtRecord>& items,
                                                           qint64 dragged, qint64 target);
    static QString bonusHintFor(int completedCount, bool inboxEmpty);

Q_SIGNALS:
    void rewardReady(int xp, bool early);
    void newEggClaimed(const QString& name, const QString& picture);
    void showThoughtsRequested();
    void thoughtAddFailed(const QString& text);
    void petSelectionRequested();
    // This page started a session: its reward and interruption dialogs close.
    void sessionStartedHere();

private:
    struct ReloadResult;
    void applyReload(ReloadResult&& result);

    std::optional<PetRecord> m_displayPet;
    std::vector<PetRecord> m_unlocked;
    std::optional<qint64> m_dragged;
};

} // namespace rz
