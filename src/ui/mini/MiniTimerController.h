#pragma once

#include "ui/timer/TimerViewController.h"

#include <QString>
#include <functional>
#include <optional>

namespace rz {

class DataAccess;
class Shell;

// The mini timer window's state and algorithms: the snapshot, the clock model, the phase's actions, the
// interruption form's mode and the stray-thought field's send. No widgets. It runs the same session as
// the timer page and stays in step with it through the change notice; it shows no reward and no pet.
class MiniTimerController : public TimerViewController {
    Q_OBJECT
public:
    enum class Mode { Timer, Interrupt };
    enum class StatusLook { Neutral, Success, Alert };

    MiniTimerController(DataAccess& access, Shell& shell, RingTone& ring, HandledOverdueSessions& handled,
                        const QString& preferencesPath, QObject* parent = nullptr);
    ~MiniTimerController() override;

    // Opens the channels and runs the first reload.
    void open();
    // Snapshot and settings; `after` runs once applied.
    void reload(std::function<void()> after = {});

    void start();
    // "内部中断" / "外部中断": opens the form for that type ("internal" or "external").
    void beginInterruption(const QString& type);
    // "返回": back to the clock, nothing else changes.
    void cancelInterruption();
    void sendInterruption(const QString& note);
    void finishEarly();
    void completeTask();
    // Completes the session, brings the main window forward and, 300 ms later, asks its timer page to
    // open the list of today's stray thoughts.
    void openThoughtList();
    // Returns false when the text was not taken (no session held, blank); the field keeps it then.
    bool addThought(const QString& text);
    // The home button: the main window comes forward, if it exists.
    void showMainWindow();

    Mode mode() const { return m_mode; }
    const QString& interruptionType() const { return m_interruptionType; }
    QString statusText() const;
    StatusLook statusLook() const;
    // "打开杂念列表(" with the count of today's open stray thoughts and ")".
    QString thoughtListLabel() const;

    // Delay between bringing the main window forward and the "show-thoughts" command.
    static constexpr int showThoughtsDelayMs = 300;

Q_SIGNALS:
    // The interruption form opened (its note is cleared and its field takes the focus) or closed.
    void interruptionFormOpened();
    void interruptionSent();
    void thoughtAddFailed(const QString& text);

private:
    void applyLoad(const std::optional<TodaySnapshot>& snapshot, const std::optional<UserSettings>& settings);
    // Steps 1 to 4 of "任务完成"; `after` runs once reloaded and the notice is sent.
    void complete(std::function<void()> after);

    Shell& m_shell;
    Mode m_mode = Mode::Timer;
    QString m_interruptionType = QStringLiteral("internal");
};

} // namespace rz
