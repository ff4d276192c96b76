/*
 * Keeps the timer page's state apart from its widgets and runs the user's actions against the
 * domain layer. Each action hands m_access.run a job plus a success and a failure callback; the
 * job gets the DomainContext, and only the callbacks touch this object. Many actions first change
 * the local state so the page reacts at once, then reload, and applyReload() replaces those
 * provisional values with what was read back. Session and inbox actions also broadcast, but only
 * once their reload has ended, whether it succeeded or not.
 */
#include "ui/timer/TimerController.h"

#include "core/Log.h"
#include "domain/ChangeBroadcast.h"
#include "domain/DataAccess.h"
#include "domain/PetGrowth.h"
#include "domain/SpeciesCatalog.h"
#include "domain/ThoughtInbox.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

namespace rz {

// The slots are filled independently, so one failed read does not throw away the results of the
// others. An empty slot means that its read threw, not that there was nothing to read.
struct TimerController::ReloadResult {
    std::optional<TodaySnapshot> snapshot;
    std::optional<std::optional<PetRecord>> displayPet; // outer: the read succeeded
    std::optional<std::vector<PetRecord>> unlocked;
    std::optional<UserSettings> settings;
};

namespace {

// Runs one read of a reload; a failure leaves its slot empty so the page keeps what it had.
template <class F> auto attempt(F&& f) -> std::optional<decltype(f())> {
    // Only exceptions derived from std::exception become an empty slot; anything else still leaves
    // the job.
    try {
        return f();
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "Timer page load failed:" << e.what();
        return std::nullopt;
    }
}

void logFailure(const QString& what, const QString& error) {
    qCWarning(lcUi).noquote() << what << error;
}

} // namespace

TimerController::TimerController(DataAccess& access, RingTone& ring, HandledOverdueSessions& handled,
                                 const QString& preferencesPath, QObject* parent)
    : TimerViewController(access, ring, handled, preferencesPath, parent) {}

TimerController::~TimerController() = default;

void TimerController::open() {
    // An incoming change leads to a reload without a broadcast() of its own; answering with one
    // could make open pages wake each other without end.
    m_changes = new ChangeBroadcast([this] { reload(); }, this);
    m_commands = new UiCommandChannel(
        [this](const QString& command) {
            if (command == QLatin1String(channels::showThoughtsCommand))
                Q_EMIT showThoughtsRequested();
        },
        this);
    reload();
}

// Runs one job for all the reads and applies their results together. `after` is called on both the
// success and the failure path, which callers rely on: completeTask() clears its in-flight flag
// there.
void TimerController::reload(std::function<void()> after) {
    m_access.run(
        this,
        [](DomainContext& ctx) {
            try {
                // Goes before the reads so that they see whatever it stores. Its failure is only
                // logged, as the data already present can still be shown.
                ensureStarterPets(ctx);
            } catch (const std::exception& e) {
                qCWarning(lcUi) << "ensureStarterPets failed:" << e.what();
            }
            ReloadResult r;
            r.snapshot = attempt([&] { return loadTodaySnapshot(ctx); });
            r.displayPet = attempt([&] { return getDisplayPet(ctx); });
            r.unlocked = attempt([&] { return listUnlockedPets(ctx); });
            r.settings = attempt([&] { return loadSettings(ctx.store); });
            return r;
        },
        // Both paths keep their own copy: the order in which arguments are built is unspecified.
        [this, after](ReloadResult result) {
            applyReload(std::move(result));
            if (after)
                after();
        },
        [this, after](const QString& error) {
            // The job itself could not run; the page keeps what it shows, and the action still ends.
            logFailure(QStringLiteral("Timer page reload failed:"), error);
            if (after)
                after();
        });
}

// Merges what could be read into the current state. A missing snapshot leaves the old one in
// place, and that one is then applied again together with any new settings.
void TimerController::applyReload(ReloadResult&& r) {
    if (r.snapshot)
        m_snapshot = std::move(*r.snapshot);
    // The settings of the same load take effect with the new view record, before the alert runs again.
    m_model.applyLoad(m_snapshot, r.settings, m_clock.nowMs());

    // A failed read and a successful read without a pet both end up empty here; the fallbacks
    // below treat them alike.
    const std::optional<PetRecord> returned = r.displayPet ? *r.displayPet : std::nullopt;
    if (r.unlocked) {
        m_unlocked = std::move(*r.unlocked);
        // Fallback order: the pet just read, the one shown before if still unlocked, the first
        // unlocked one, and last the old record. With pet 7 shown and none read, a list of 3 and 7
        // keeps 7 but takes its fresh record, a list of 3 and 5 switches to 3, and an empty list
        // leaves the old 7 in place.
        std::optional<PetRecord> next = returned;
        if (!next && m_displayPet) {
            const auto it = std::find_if(m_unlocked.begin(), m_unlocked.end(),
                                         [&](const PetRecord& p) { return p.id == m_displayPet->id; });
            if (it != m_unlocked.end())
                next = *it;
        }
        if (!next && !m_unlocked.empty())
            next = m_unlocked.front();
        if (!next)
            next = m_displayPet;
        m_displayPet = next;
    } else if (returned) {
        // Without a fresh list there is nothing to check the old pet against, so only a pet that
        // was really read replaces it.
        m_displayPet = returned;
    }
    afterModelChange();
}

void TimerController::start() {
    // While a completion is still being stored the session is already cleared locally, so the flag
    // is what keeps a new one from starting in between.
    if (!m_displayPet || m_completionInFlight)
        return;
    // Read here and captured by value, so the job does not reach into the controller's model.
    const int minutes = m_model.plannedMinutes();
    m_access.run(
        this, [minutes](DomainContext& ctx) { return startFocusSession(ctx, minutes); },
        [this](SessionRecord session) {
            // Counted before the reload below replaces the snapshot, so it reflects the inbox as
            // this page knew it when the session began.
            m_baselineInboxCount = int(m_snapshot.inboxItems.size());
            m_snapshot.runningSession = session;
            m_model.sessionStarted(session);
            Q_EMIT sessionStartedHere();
            afterModelChange();
            reload([this] { broadcast(); });
        },
        [this](const QString& error) {
            // Most likely another window started one first; the reload shows it.
            logFailure(QStringLiteral("Start failed:"), error);
            reload();
        });
}

// Ends the session on the page first and stores it afterwards. The reward is announced only after
// the reload, so that listeners which read the display pet find the record loaded after the
// completion.
void TimerController::completeTask() {
    const auto& session = m_model.session();
    if (!session || m_completionInFlight)
        return;
    // A clock set back to before the start would give a negative time, hence the floor of 0. For a
    // duration of 1500000 ms, an elapsed 1500000 counts as full and 1499999 does not.
    const qint64 elapsed = std::max<qint64>(m_clock.nowMs() - session->startedAtMs, 0);
    const bool full = elapsed >= session->durationMs;
    // Must be built before clearSession(), which ends the session the values are taken from.
    const CompletionInput input = completionInput(elapsed, full);
    m_completionInFlight = true;
    clearSession();
    // Shared by both outcomes: if the failure path did not clear the flag too, start() and
    // completeTask() would stay blocked for the rest of the page's life.
    auto finish = [this] {
        m_completionInFlight = false;
        broadcast();
    };
    m_access.run(
        this, [input](DomainContext& ctx) { return completeFocusSession(ctx, input); },
        [this, finish](XpReward reward) {
            reload([this, finish, xp = reward.xp] {
                Q_EMIT rewardReady(xp, false);
                finish();
            });
        },
        [this, finish](const QString& error) {
            logFailure(QStringLiteral("Completion failed:"), error);
            reload(finish);
        });
}

// Stores an early ending in one of two ways, depending on the elapsed time: as a completion with a
// reward, or as an interruption. The input always says "not full", even if the planned time has
// been reached.
void TimerController::finishEarly() {
    const auto& session = m_model.session();
    if (!session)
        return;
    const qint64 elapsed = std::max<qint64>(m_clock.nowMs() - session->startedAtMs, 0);
    const CompletionInput input = completionInput(elapsed, false);
    clearSession();
    auto failed = [this](const QString& error) {
        logFailure(QStringLiteral("Early finish failed:"), error);
        reload([this] { broadcast(); });
    };
    // The limit is inclusive: exactly EARLY_FINISH_REWARD_MS already earns the reward.
    if (elapsed >= timer::EARLY_FINISH_REWARD_MS) {
        m_access.run(
            this, [input](DomainContext& ctx) { return completeFocusSession(ctx, input); },
            [this](XpReward reward) {
                reload([this, xp = reward.xp] {
                    Q_EMIT rewardReady(xp, true);
                    broadcast();
                });
            },
            failed);
    } else {
        m_access.run(
            this,
            [](DomainContext& ctx) {
                interruptFocusSession(ctx, QStringLiteral("internal"), QString::fromUtf8(earlyFinishNote));
            },
            [this] {
                reload([this] {
                    Q_EMIT shortFinishStored();
                    broadcast();
                });
            },
            failed);
    }
}

// The session disappears from the page before the job runs. `sent` is called after success and
// failure alike and ahead of the reload, so it cannot count on refreshed data or on the
// interruption having been stored.
void TimerController::sendInterruption(const QString& type, const QString& note, std::function<void()> sent) {
    clearSession();
    auto after = [this, sent = std::move(sent)] {
        if (sent)
            sent();
        reload([this] { broadcast(); });
    };
    m_access.run(
        this, [type, note = note.trimmed()](DomainContext& ctx) { interruptFocusSession(ctx, type, note); },
        after,
        [after](const QString& error) {
            logFailure(QStringLiteral("Interruption failed:"), error);
            after();
        });
}

// The returned action tells the caller what was begun, not how it ended: for Claim the job is
// still pending, and its outcome arrives through newEggClaimed and the reload.
TimerController::PictureAction TimerController::clickPicture() {
    if (m_model.phase() != TimerPhase::Idle)
        return PictureAction::None;
    if (!m_unlocked.empty()) {
        Q_EMIT petSelectionRequested();
        return PictureAction::ChoosePet;
    }
    m_access.run(
        this, [](DomainContext& ctx) { return claimRandomPet(ctx); },
        [this](PetClaimResult result) {
            // Only this status with a pet attached is announced as a new egg; any other result
            // just shows up through the reload.
            if (result.status == QLatin1String("selected-existing") && result.pet) {
                const QString name = shownPetName(result.pet->key, result.pet->name);
                Q_EMIT newEggClaimed(name.isEmpty() ? tr("新蛋") : name,
                                     petImagePath(result.pet->key, result.pet->stage));
            }
            reload();
        },
        [this](const QString& error) {
            logFailure(QStringLiteral("Claim failed:"), error);
            reload();
        });
    return PictureAction::Claim;
}

// Shows the chosen pet at once if it is in the unlocked list; an unknown id changes nothing here
// but is still passed to the job. Both outcomes reload, so a choice that could not be stored gives
// way to the pet that is read back.
void TimerController::choosePet(qint64 petId) {
    const auto it =
        std::find_if(m_unlocked.begin(), m_unlocked.end(), [&](const PetRecord& p) { return p.id == petId; });
    if (it != m_unlocked.end()) {
        m_displayPet = *it;
        Q_EMIT changed();
    }
    m_access.run(
        this, [petId](DomainContext& ctx) { chooseDisplayPet(ctx, petId); }, [this] { reload(); },
        [this](const QString& error) {
            logFailure(QStringLiteral("Choosing the display pet failed:"), error);
            reload();
        });
}

// True means that the text was accepted for storing, not that it was stored. A later failure hands
// the trimmed text back through thoughtAddFailed, so that it is not lost.
bool TimerController::addThought(const QString& text) {
    const QString content = text.trimmed();
    const TimerPhase p = m_model.phase();
    if (content.isEmpty() || (p != TimerPhase::Running && p != TimerPhase::Overdue))
        return false;
    m_access.run(
        this, [content](DomainContext& ctx) { return addInboxItem(ctx, content); },
        [this](ThoughtRecord) { reload([this] { broadcast(); }); },
        [this, content](const QString& error) {
            logFailure(QStringLiteral("Adding a thought failed:"), error);
            Q_EMIT thoughtAddFailed(content);
            reload([this] { broadcast(); });
        });
    return true;
}

void TimerController::completeThought(qint64 thoughtId) {
    // The row goes before the store confirms it; if the job fails, the reload brings it back.
    auto& items = m_snapshot.inboxItems;
    items.erase(
        std::remove_if(items.begin(), items.end(), [&](const ThoughtRecord& t) { return t.id == thoughtId; }),
        items.end());
    Q_EMIT changed();
    auto after = [this] { reload([this] { broadcast(); }); };
    m_access.run(
        this, [thoughtId](DomainContext& ctx) { completeInboxItem(ctx, thoughtId); }, after,
        [after](const QString& error) {
            logFailure(QStringLiteral("Ticking off a thought failed:"), error);
            after();
        });
}

void TimerController::dragStarted(qint64 thoughtId) {
    m_dragged = thoughtId;
}

void TimerController::dragEnded() {
    m_dragged.reset();
}

// With ids 1 2 3 4, dropping 1 onto 3 takes index 2, leaves 2 3 4 and gives 2 3 1 4; dropping 4
// onto 2 takes index 1 and gives 1 4 2 3. Even for the last target the index is at most the
// shortened length, so the insert stays in range. An id that has left the list, for example
// through a reload during the drag, yields nullopt.
std::optional<std::vector<qint64>> TimerController::reorderedIds(const std::vector<ThoughtRecord>& items,
                                                                 qint64 dragged, qint64 target) {
    std::vector<qint64> ids;
    ids.reserve(items.size());
    for (const ThoughtRecord& t : items)
        ids.push_back(t.id);
    const auto from = std::find(ids.begin(), ids.end(), dragged);
    const auto to = std::find(ids.begin(), ids.end(), target);
    if (from == ids.end() || to == ids.end())
        return std::nullopt;
    // The target's index is taken before the removal: downwards lands after it, upwards before it.
    const auto targetIndex = to - ids.begin();
    ids.erase(from);
    ids.insert(ids.begin() + targetIndex, dragged);
    return ids;
}

void TimerController::dropOnto(qint64 targetId) {
    // Copied out and cleared first, so the drag is over on every return path below.
    const std::optional<qint64> dragged = m_dragged;
    m_dragged.reset();
    if (!dragged || *dragged == targetId)
        return;
    const auto order = reorderedIds(m_snapshot.inboxItems, *dragged, targetId);
    if (!order)
        return;
    // The ids come from this same list, so with unique ids each record is carried over exactly
    // once.
    std::vector<ThoughtRecord> shown;
    for (qint64 id : *order)
        for (const ThoughtRecord& t : m_snapshot.inboxItems)
            if (t.id == id)
                shown.push_back(t);
    m_snapshot.inboxItems = std::move(shown);
    Q_EMIT changed();
    auto after = [this] { reload([this] { broadcast(); }); };
    m_access.run(
        this, [ids = *order](DomainContext& ctx) { reorderInboxItems(ctx, ids); }, after,
        [after](const QString& error) {
            logFailure(QStringLiteral("Reordering thoughts failed:"), error);
            after();
        });
}

// Restoring outranks the phase, so the line does not claim an idle or running state that is still
// being worked out.
QString TimerController::phaseLine() const {
    if (m_model.isRestoring())
        return tr("正在恢复专注状态...");
    switch (m_model.phase()) {
    case TimerPhase::Overdue:
        return tr("时间到了，点击任务完成结束本次专注");
    case TimerPhase::Running:
        return tr("专注中...");
    case TimerPhase::Idle:
        break;
    }
    return m_displayPet ? tr("%1 · 等待开始").arg(shownPetName(m_displayPet->key, m_displayPet->name))
                        : tr("选择宠物后开始");
}

// The order of the checks matters. The first session of the day gets 3x whatever the inbox holds,
// and from 10 on only the base applies, even with thoughts waiting. Between 1 and 9 a filled inbox
// gives 3x; an empty one gives 2x for 1 to 4, 1x for 5 to 7 and 0.5x for 8 and 9.
QString TimerController::bonusHintFor(int c, bool inboxEmpty) {
    // Counts of sessions already done today, so the thresholds are 4 and 7; a display only.
    if (c == 0)
        return tr("3x满加成");
    if (c >= 10)
        return tr("仅基础经验");
    if (!inboxEmpty)
        return tr("3x满加成");
    if (c <= 4)
        return tr("2x加成");
    if (c <= 7)
        return tr("1x加成");
    return tr("0.5x加成");
}

QString TimerController::bonusHint() const {
    return bonusHintFor(m_snapshot.completedPomodoroCount, m_snapshot.inboxItems.empty());
}

QString TimerController::dayOfMonth() const {
    // Uses the model clock's time and zone, the same clock that measures sessions. The 5th is
    // shown as "05".
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs(), m_clock.timeZone()).date();
    return QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'));
}

// Tests the same conditions in the same order as clickPicture(); change both together, or the hint
// will promise a different action.
QString TimerController::pictureTooltip() const {
    if (m_model.phase() != TimerPhase::Idle)
        return tr("专注中无法切换");
    if (m_unlocked.empty())
        return tr("点击领取随机宠物蛋");
    return tr("点击选择宠物");
}

} // namespace rz
