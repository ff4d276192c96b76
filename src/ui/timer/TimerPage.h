#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <tuple>

class QHBoxLayout;
class QVBoxLayout;
class QLabel;

namespace rz {

class DataAccess;
class FrameClock;
class HandledOverdueSessions;
class IconButton;
class ModalOverlay;
class PillButton;
class RingBlock;
class RingTone;
class SidePanel;
class TimerController;
class TimerNote;
enum class TimerPhase;

// The timer page: header, the timer card with its ring, the side panel and the day card. A thin view over
// TimerController; it owns the page's dialogs, which close with it.
class TimerPage : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QString& pageId)> onNavigate;
        std::function<void()> onOpenMiniTimer;
        // Loads the ring tone ahead, once a session is held.
        std::function<void()> prepareRingTone;
    };
    TimerPage(DataAccess& access, RingTone& ring, HandledOverdueSessions& handled,
              const QString& preferencesPath, Hooks hooks, QWidget* parent = nullptr);
    ~TimerPage() override;

    TimerController& controller() { return *m_controller; }
    RingBlock* ringBlock() const { return m_ring; }
    FrameClock* frameClock() const { return m_frames; }

    // Whether the day card sits under the timer card because the page's view is too short to show it
    // below both columns.
    bool dayCardInLeftColumn() const;

public Q_SLOTS:
    void openThoughtList();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitToWindow();
    void placeDayCard();
    void orderTabs();
    void refresh();
    void onTick();
    void rebuildActions();
    void openInterruption(const QString& type);
    void openReward(int xp, bool early);
    void openPetSelection();
    void openNewEgg(const QString& name, const QString& picture);
    // Opens a dialog and keeps it as the one of its kind; a dialog belongs to the page and closes with it.
    void track(QPointer<ModalOverlay>& slot, ModalOverlay* dialog);

    TimerController* m_controller;
    Hooks m_hooks;
    FrameClock* m_frames;
    RingBlock* m_ring;
    TimerNote* m_note;
    QLabel* m_phaseLine;
    QWidget* m_actions;
    QHBoxLayout* m_actionLayout;
    SidePanel* m_side;
    QVBoxLayout* m_pageLayout;
    QLayout* m_header;
    QVBoxLayout* m_leftColumn;
    QHBoxLayout* m_columns = nullptr;
    bool m_fillsHeight = false;
    QWidget* m_timerCard;
    QWidget* m_dayCard;
    QLabel* m_day;
    QLabel* m_hint;
    QString m_actionsKey;
    std::optional<int> m_lastPhase;
    std::optional<std::tuple<qint64, qint64, long, qint64>> m_lastFrameKey;
    QPointer<ModalOverlay> m_interruption, m_reward, m_thoughts, m_petSelection, m_newEgg;
};

} // namespace rz
