/*
 * Runs the mini timer's actions: starting, interrupting and finishing a focus session, and noting
 * thoughts. Each action hands its write to a job, then calls reload() to read the snapshot and
 * settings back into the model, and broadcasts only after that. Failed writes take the reload path
 * as well, so the window shows what is stored and not what was attempted. Actions that end a
 * session clear it locally before their job is started. m_completionInFlight keeps a second
 * completion or a new start out while a completion is being written.
 */
#include "ui/mini/MiniTimerController.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "domain/ChangeBroadcast.h"
#include "domain/DataAccess.h"
#include "domain/PetGrowth.h"
#include "domain/ThoughtInbox.h"
#include "shell/Shell.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace rz {

namespace {

void logFailure(const char* what, const QString& error) {
    qCWarning(lcUi).noquote() << "Mini timer:" << what << error;
}

// What one reload read. Each part is empty when its own read failed.
struct Loaded {
    std::optional<TodaySnapshot> snapshot;
    std::optional<UserSettings> settings;
};

} // namespace

MiniTimerController::MiniTimerController(DataAccess& access, Shell& shell, RingTone& ring,
                                         HandledOverdueSessions& handled, const QString& preferencesPath,
                                         QObject* parent)
    : TimerViewController(access, ring, handled, preferencesPath, parent), m_shell(shell) {}

MiniTimerController::~MiniTimerController() = default;

// Must run before the window can follow changes or send commands; until then m_commands is unset
// and openThoughtList() skips its send.
void MiniTimerController::open() {
    m_changes = new ChangeBroadcast([this] { reload(); }, this);
    // Opened only to send; this window takes no commands.
    m_commands = new UiCommandChannel([](const QString&) {}, this);
    reload();
}

// Reads everything in one job and then runs `after`, if given, on success and on failure alike.
// Callers rely on this to broadcast once the model is up to date.
void MiniTimerController::reload(std::function<void()> after) {
    m_access.run(
        this,
        [](DomainContext& ctx) {
            Loaded r;
            // Each read has its own try block, so a failed snapshot doesn't cost the settings, or
            // the other way round. The job itself still succeeds, and the failure handler below is
            // left for other errors.
            try {
                r.snapshot = loadTodaySnapshot(ctx);
            } catch (const std::exception& e) {
                qCWarning(lcUi) << "Mini timer: snapshot read failed:" << e.what();
            }
            try {
                r.settings = loadSettings(ctx.store);
            } catch (const std::exception& e) {
                qCWarning(lcUi) << "Mini timer: settings read failed:" << e.what();
            }
            return r;
        },
        [this, after](Loaded r) {
            applyLoad(r.snapshot, r.settings);
            if (after)
                after();
        },
        [this, after](const QString& error) {
            logFailure("reload failed:", error);
            applyLoad(std::nullopt, std::nullopt);
            if (after)
                after();
        });
}

void MiniTimerController::applyLoad(const std::optional<TodaySnapshot>& snapshot,
                                    const std::optional<UserSettings>& settings) {
    // A failed snapshot read counts as the empty snapshot.
    TodaySnapshot next = snapshot.value_or(TodaySnapshot{});
    // The model takes the snapshot before it is moved into m_snapshot; the other way round it
    // would get an emptied one.
    m_model.applyLoad(next, settings, m_clock.nowMs());
    // An open interruption form closes when the session has ended elsewhere.
    if (!m_model.session())
        m_mode = Mode::Timer;
    m_snapshot = std::move(next);
    afterModelChange();
}

void MiniTimerController::start() {
    // A new session has to wait until the previous one's completion has been written.
    if (m_completionInFlight)
        return;
    m_baselineInboxCount = int(m_snapshot.inboxItems.size());
    const int minutes = m_model.plannedMinutes();
    // No display pet is needed here: the starter eggs are made sure of instead.
    m_access.run(
        this,
        [minutes](DomainContext& ctx) {
            ensureStarterPets(ctx);
            return startFocusSession(ctx, minutes);
        },
        [this](SessionRecord session) {
            // The model shows the session at once, without waiting for the reload. The broadcast
            // comes last, after this window has read the stored state itself.
            m_model.sessionStarted(session);
            afterModelChange();
            reload([this] { broadcast(); });
        },
        [this](const QString& error) {
            // Most likely the session another window started first; the reload shows it.
            logFailure("start failed:", error);
            reload();
        });
}

void MiniTimerController::beginInterruption(const QString& type) {
    if (!hasSession())
        return;
    // Only "external" is kept as such; any other text becomes "internal", so sendInterruption()
    // stores one of these two values.
    m_interruptionType =
        type == QLatin1String("external") ? QStringLiteral("external") : QStringLiteral("internal");
    m_mode = Mode::Interrupt;
    Q_EMIT interruptionFormOpened();
    Q_EMIT changed();
}

void MiniTimerController::cancelInterruption() {
    m_mode = Mode::Timer;
    Q_EMIT changed();
}

// The session is cleared before the write, and the form closes once the job reports back. A
// failure takes the same way out and is only logged; the reload then decides what the window
// shows.
void MiniTimerController::sendInterruption(const QString& note) {
    clearSession();
    auto after = [this] {
        m_mode = Mode::Timer;
        Q_EMIT interruptionSent();
        reload([this] { broadcast(); });
    };
    m_access.run(
        this,
        [type = m_interruptionType, note = note.trimmed()](DomainContext& ctx) {
            interruptFocusSession(ctx, type, note);
        },
        after,
        [after](const QString& error) {
            logFailure("interruption failed:", error);
            after();
        });
}

// Ends the session before its time. From EARLY_FINISH_REWARD_MS on, the exact value included, it
// is stored as a completion; anything shorter becomes an internal interruption with a fixed note.
void MiniTimerController::finishEarly() {
    // Fetched before clearSession(), because the elapsed time is counted from its start.
    const auto session = m_model.session();
    if (!session)
        return;
    clearSession();
    // If the clock was set back during the session, the difference is negative and counts as 0: a
    // start at 10000 and a clock at 9000 give 0, not -1000.
    const qint64 elapsed = std::max<qint64>(m_clock.nowMs() - session->startedAtMs, 0);
    const CompletionInput input = completionInput(elapsed, false);
    auto after = [this] { reload([this] { broadcast(); }); };
    auto failed = [after](const QString& error) {
        logFailure("early finish failed:", error);
        after();
    };
    if (elapsed >= timer::EARLY_FINISH_REWARD_MS)
        m_access.run(
            this, [input](DomainContext& ctx) { return completeFocusSession(ctx, input); },
            [after](XpReward) { after(); }, failed);
    else
        m_access.run(
            this,
            [](DomainContext& ctx) {
                interruptFocusSession(ctx, QStringLiteral("internal"), QString::fromUtf8(earlyFinishNote));
            },
            [this] {
                // shortFinishStored() is emitted only when the write succeeded, after the reload
                // and before the broadcast.
                reload([this] {
                    Q_EMIT shortFinishStored();
                    broadcast();
                });
            },
            failed);
}

// Completes the running session and calls `after` when the write, the reload and the broadcast are
// done, even if the write failed. With no session, or with a completion already under way, it
// returns without calling `after`.
void MiniTimerController::complete(std::function<void()> after) {
    const auto session = m_model.session();
    if (!session || m_completionInFlight)
        return;
    clearSession();
    m_completionInFlight = true;
    const qint64 elapsed = std::max<qint64>(m_clock.nowMs() - session->startedAtMs, 0);
    // The flag tells whether the planned time was reached: for 25 minutes, 1500000 ms gives true
    // and 1499999 ms gives false.
    const CompletionInput input = completionInput(elapsed, elapsed >= session->durationMs);
    auto finish = [this, after = std::move(after)] {
        // Reset on both outcomes; left set after a failure, it would block every later start and
        // completion.
        m_completionInFlight = false;
        reload([this, after] {
            broadcast();
            if (after)
                after();
        });
    };
    m_access.run(
        this, [input](DomainContext& ctx) { return completeFocusSession(ctx, input); },
        [finish](XpReward) { finish(); },
        [finish](const QString& error) {
            logFailure("completion failed:", error);
            finish();
        });
}

void MiniTimerController::completeTask() {
    complete({});
}

// The session is completed first, and the main window is shown only from that completion's
// callback. The command follows after showThoughtsDelayMs. The timer is tied to this object, so it
// doesn't fire once the controller is gone.
void MiniTimerController::openThoughtList() {
    complete([this] {
        showMainWindow();
        QTimer::singleShot(showThoughtsDelayMs, this, [this] {
            if (m_commands)
                m_commands->send(QString::fromLatin1(channels::showThoughtsCommand));
        });
    });
}

// True means the thought was accepted, not that it is stored. A later failure hands the trimmed
// text back through thoughtAddFailed(), before the reload. Blank text, or no session, returns
// false and starts nothing.
bool MiniTimerController::addThought(const QString& text) {
    const QString content = text.trimmed();
    if (!hasSession() || content.isEmpty())
        return false;
    auto after = [this] { reload([this] { broadcast(); }); };
    m_access.run(
        this, [content](DomainContext& ctx) { return addInboxItem(ctx, content); },
        [after](ThoughtRecord) { after(); },
        [this, content, after](const QString& error) {
            logFailure("adding a thought failed:", error);
            Q_EMIT thoughtAddFailed(content);
            after();
        });
    return true;
}

void MiniTimerController::showMainWindow() {
    QWidget* main = m_shell.windowByLabel(QString::fromLatin1(AppConfig::mainWindowLabel));
    // Nothing is shown when no window has the main label.
    if (!main)
        return;
    m_shell.show(main);
    m_shell.setFocus(main);
}

// The order sets the precedence: restoring comes before overdue, and overdue before a running
// session. statusLook() tests in the same order, and the two must stay in step for text and colour
// to agree.
QString MiniTimerController::statusText() const {
    if (m_model.isRestoring())
        return tr("恢复中");
    if (m_model.phase() == TimerPhase::Overdue)
        return tr("待完成");
    if (hasSession())
        return tr("专注中");
    return tr("就绪");
}

MiniTimerController::StatusLook MiniTimerController::statusLook() const {
    if (m_model.isRestoring())
        return StatusLook::Neutral;
    if (m_model.phase() == TimerPhase::Overdue)
        return StatusLook::Alert;
    return hasSession() ? StatusLook::Success : StatusLook::Neutral;
}

// The number comes from the last loaded snapshot, so a new thought is counted after the reload
// that follows it. Three items read "打开杂念列表(3)".
QString MiniTimerController::thoughtListLabel() const {
    return tr("打开杂念列表(%1)").arg(m_snapshot.inboxItems.size());
}

} // namespace rz
