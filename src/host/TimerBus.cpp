/*
 * Serves the focus timer over D-Bus from a cached copy of the stored state. A call that changes
 * data goes through runMethod(), which runs the domain operation and reads the state again via
 * DataAccess; apply() then replaces the cache, announces the differences and sets both timers
 * anew. Foreign store writes, change notices, expired timers and gaining the bus name lead to
 * reload(), which ends in the same apply(). Property reads are answered from the cache. The cache
 * is filled from construction on, but nothing is exported before publish().
 */
#include "host/TimerBus.h"

#include "core/Clock.h"
#include "core/Instant.h"
#include "core/Log.h"
#include "core/TimerBusNames.h"
#include "domain/ChangeBroadcast.h"
#include "domain/DomainError.h"
#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "domain/ThoughtInbox.h"
#include "host/AppIcon.h"
#include "host/Tray.h"
#include "persistence/UserSettings.h"
#include "shell/MiniWindow.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDateTime>
#include <algorithm>
#include <limits>

namespace rz {

namespace {

// Refusals of our own, for a call made in the wrong phase.
constexpr const char* notOverdueYet = "The focus time is not over yet; finish early instead.";
constexpr const char* alreadyOverdue = "The focus time is over; complete the session instead.";
constexpr const char* unknownKind = "The kind of an interruption is \"internal\" or \"external\".";
constexpr const char* thoughtRequired = "A thought needs some text.";
constexpr const char* textTooLong = "A text over the bus is at most 1000 characters long.";

// Elapsed focus time from which an early finish completes the session with a reward (as the buttons).
constexpr qint64 earlyFinishRewardMs = 600000;

// Limits before converting, because a plain cast would wrap: -1 becomes 0 here, not 4294967295.
uint clampedUint(qint64 value) {
    return static_cast<uint>(std::clamp<qint64>(value, 0, std::numeric_limits<uint>::max()));
}

// Counts code points instead of UTF-16 units by skipping the second half of each surrogate pair.
// The letter "a" followed by one emoji has size() 3 but counts as 2.
qsizetype characterCount(const QString& text) {
    qsizetype n = 0;
    for (auto it = text.cbegin(); it != text.cend(); ++it)
        if (!it->isLowSurrogate())
            ++n;
    return n;
}

// The running session's start and planned end, when its start is a readable instant.
struct SessionTimes {
    qint64 startMs = 0;
    qint64 endMs = 0;
};
// An unreadable start yields nullopt, and the callers cope with it: the properties then show no
// session, while complete() and finishEarly() skip their phase check and count 0 ms as elapsed.
std::optional<SessionTimes> timesOf(const SessionRecord& session) {
    const auto start = msFromInstant(session.startTime);
    if (!start)
        return std::nullopt;
    return SessionTimes{*start, *start + plannedDurationMs(session.durationMinutes)};
}

// The DomainError thrown here is caught in runMethod() and reaches the caller as a refusal, so
// operations can use the result without checking it.
SessionRecord requireRunning(DomainContext& ctx) {
    auto running = getRunningSession(ctx);
    if (!running)
        throw DomainError(QString::fromUtf8(messages::noRunningSession));
    return *running;
}

// What a completion passes: the day's index, the thoughts written since the session's start.
CompletionInput completionInputFor(DomainContext& ctx, const SessionRecord& session, qint64 elapsedMs,
                                   bool full) {
    const TodaySnapshot snapshot = loadTodaySnapshot(ctx);
    // The comparison includes the start itself: a thought stamped with the same instant as the
    // session counts as written during it.
    const auto written =
        std::count_if(snapshot.inboxItems.begin(), snapshot.inboxItems.end(),
                      [&](const ThoughtRecord& t) { return t.timestamp >= session.startTime; });
    return makeCompletionInput(snapshot.completedPomodoroCount, static_cast<int>(written), 0, elapsedMs,
                               full);
}

} // namespace

TimerBusState readTimerBusState(DomainContext& ctx) {
    TimerBusState state;
    const TodaySnapshot snapshot = loadTodaySnapshot(ctx);
    state.todayCompleted = clampedUint(snapshot.completedPomodoroCount);
    if (snapshot.runningSession) {
        // Session fields are filled together or not at all. If the start cannot be read, the phase
        // stays "idle" and the id and times stay 0, so a client never sees an id without its
        // times.
        if (const auto times = timesOf(*snapshot.runningSession)) {
            state.sessionId = snapshot.runningSession->id;
            state.startTime = times->startMs;
            state.endTime = times->endMs;
            // The planned end already belongs to "overdue": with an end of 1500000, 1499999 is
            // still running and 1500000 is not. complete() and finishEarly() split at the same
            // instant, so for a readable start just one of them is accepted at a time.
            state.phase =
                ctx.clock.nowMs() >= times->endMs ? QStringLiteral("overdue") : QStringLiteral("running");
        }
    }
    state.durationMinutes = clampedUint(loadSettings(ctx.store).pomodoroDurationMinutes);
    if (const auto pet = getDisplayPet(ctx)) {
        state.petName = pet->name;
        state.petLevel = clampedUint(pet->level);
    }
    return state;
}

// The keys have to match the adaptor's Q_PROPERTY names. A field added to TimerBusState needs a
// branch here too, since apply() takes an empty map to mean that nothing changed and then sends no
// signal.
QVariantMap changedTimerProperties(const TimerBusState& a, const TimerBusState& b) {
    QVariantMap changed;
    if (a.phase != b.phase)
        changed.insert(QStringLiteral("Phase"), b.phase);
    if (a.sessionId != b.sessionId)
        changed.insert(QStringLiteral("SessionId"), qlonglong(b.sessionId));
    if (a.startTime != b.startTime)
        changed.insert(QStringLiteral("StartTime"), qlonglong(b.startTime));
    if (a.endTime != b.endTime)
        changed.insert(QStringLiteral("EndTime"), qlonglong(b.endTime));
    if (a.durationMinutes != b.durationMinutes)
        changed.insert(QStringLiteral("DurationMinutes"), b.durationMinutes);
    if (a.todayCompleted != b.todayCompleted)
        changed.insert(QStringLiteral("TodayCompleted"), b.todayCompleted);
    if (a.petName != b.petName)
        changed.insert(QStringLiteral("PetName"), b.petName);
    if (a.petLevel != b.petLevel)
        changed.insert(QStringLiteral("PetLevel"), b.petLevel);
    return changed;
}

TimerBusAdaptor::TimerBusAdaptor(QObject* object, TimerBusService& service)
    : QDBusAbstractAdaptor(object), m_service(service) {}

TimerBusService::TimerBusService(Shell& shell, SqlService& sql, const QString& databaseUrl,
                                 const Clock& clock, Random& random, QDBusConnection bus, QObject* parent)
    : QObject(parent), m_shell(shell), m_bus(std::move(bus)),
      m_access(std::make_unique<DataAccess>(sql, databaseUrl, clock, random)) {
    // QtDBus finds adaptors among the children of the registered object, so being parented to this
    // service is what exports it; the parent also deletes it.
    new TimerBusAdaptor(this, *this);
    // The windows' notice, and every write to the store (settings and pet choices send no notice).
    m_changes = new ChangeBroadcast([this] { reload(); }, this);
    connect(&StoreWrites::instance(), &StoreWrites::written, this, [this](quintptr source) {
        // Its own reads stamp the store too; reloading on them would never end.
        if (source != m_access->id())
            reload();
    });
    for (QTimer* t : {&m_phaseTimer, &m_midnightTimer}) {
        t->setSingleShot(true);
        // A coarse timer may fire early by a twentieth of its interval: hours before midnight.
        t->setTimerType(Qt::PreciseTimer);
        connect(t, &QTimer::timeout, this, &TimerBusService::reload);
    }
    // Starts the first read. Until apply() has run, state() returns the defaults and isLoaded() is
    // false.
    reload();
}

TimerBusService::~TimerBusService() {
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(QString::fromLatin1(timerbus::objectPath));
        if (m_ownsName)
            m_bus.unregisterService(QString::fromLatin1(timerbus::serviceName));
    }
}

bool TimerBusService::publish() {
    if (!m_bus.isConnected()) {
        qCWarning(lcHost) << "no session bus: the timer interface is not offered";
        return false;
    }
    // The object is exported before the name is requested, so a client that sees the name appear
    // already finds the object behind it.
    if (!m_bus.registerObject(QString::fromLatin1(timerbus::objectPath), this,
                              QDBusConnection::ExportAdaptors)) {
        qCWarning(lcHost) << "the timer interface cannot be exported:" << m_bus.lastError().message();
        return false;
    }
    QDBusConnectionInterface* bus = m_bus.interface();
    // Connected before the request below, so that no change of ownership falls between the request
    // and the listening.
    connect(bus, &QDBusConnectionInterface::serviceRegistered, this, &TimerBusService::onNameAcquired);
    connect(bus, &QDBusConnectionInterface::serviceUnregistered, this, &TimerBusService::onNameLost);
    // When another copy holds the name, the reply is "queued" and m_ownsName stays false until
    // onNameAcquired(). The function still returns true, because its result speaks only for the
    // export of the object.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus->registerService(
        QString::fromLatin1(timerbus::serviceName), QDBusConnectionInterface::QueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        qCWarning(lcHost) << "the timer's bus name cannot be asked for:" << reply.error().message();
    else if (reply.value() == QDBusConnectionInterface::ServiceRegistered)
        m_ownsName = true;
    return true;
}

void TimerBusService::onNameAcquired(const QString& name) {
    if (name != QLatin1String(timerbus::serviceName))
        return;
    m_ownsName = true;
    // While this copy waited in the name's queue, the copy that served it changed the store and this
    // one heard nothing of it: read the state again before serving it.
    reload();
}

void TimerBusService::onNameLost(const QString& name) {
    if (name == QLatin1String(timerbus::serviceName))
        m_ownsName = false;
}

// Allows one read at a time and merges requests made meanwhile. If three calls arrive during a
// read, they only set m_reloadAgain, and a single further read follows. That read starts after all
// three, so it sees what they were about.
void TimerBusService::reload() {
    if (m_reloading) {
        m_reloadAgain = true;
        return;
    }
    m_reloading = true;
    // Has to run after success and failure alike, or m_reloading would stay set and block every
    // later reload. The flag is cleared before reload() is called again, which would otherwise
    // just note another request and return.
    auto finished = [this] {
        m_reloading = false;
        if (std::exchange(m_reloadAgain, false))
            reload();
    };
    m_access->run(
        this, [](DomainContext& ctx) { return readTimerBusState(ctx); },
        [this, finished](TimerBusState state) {
            apply(state);
            finished();
        },
        [finished](const QString& error) {
            qCWarning(lcHost) << "the timer interface could not read the state:" << error;
            finished();
        });
}

// Takes the results of both reloads and method calls. The differences must be computed before
// m_state is overwritten. The timers are set even when nothing changed, because they are
// single-shot and the one that led here has run out.
void TimerBusService::apply(const TimerBusState& state) {
    const QVariantMap changed = changedTimerProperties(m_state, state);
    m_state = state;
    m_loaded = true;
    schedule();
    if (changed.isEmpty())
        return;
    if (m_ownsName && m_bus.isConnected()) {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(timerbus::objectPath),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        // The arguments PropertiesChanged requires: the interface, the new values by name, and the
        // names of properties invalidated without a value. The last list is empty because each
        // changed value is sent along.
        signal << QString::fromLatin1(timerbus::interfaceName) << changed << QStringList();
        m_bus.send(signal);
    }
    Q_EMIT stateChanged();
}

void TimerBusService::schedule() {
    const qint64 now = m_access->clock().nowMs();
    m_phaseTimer.stop();
    // Only "running" needs this timer, since no later moment alters "overdue". An end that has
    // passed since the read gives 0 and so an immediate reload. A wait beyond a day is cut to
    // 86400000 ms, which fits an int; the reload then sets the timer for the remainder.
    if (m_state.phase == QLatin1String("running"))
        m_phaseTimer.start(static_cast<int>(std::clamp<qint64>(m_state.endTime - now, 0, 86400000)));
    const QTimeZone zone = usableTimeZone(m_access->clock().timeZone(), now);
    const QDate today = QDateTime::fromMSecsSinceEpoch(now, zone).date();
    // Taken from the calendar rather than by adding 24 hours, since a day with a clock change can
    // last 23 or 25. At the start of a 25-hour day the wait of 90000001 ms is cut to 86400000;
    // that early wake-up reloads, finds the same day and waits the remaining 3600001 ms.
    const qint64 midnight = startOfLocalDayMs(today.addDays(1), zone);
    // A little after midnight, so the new day has surely begun when the count is read again.
    m_midnightTimer.start(static_cast<int>(std::clamp<qint64>(midnight - now + 1, 1, 86400000)));
}

// Runs `op` and answers the call in one of three ways: an empty reply on success, refusedError
// when the domain refuses, Failed when the data access itself fails. Only success sends the change
// notice.
template <class Op> void TimerBusService::runMethod(const QDBusMessage& call, Op op) {
    // Keeps QtDBus from answering by itself when the slot returns; the callbacks below send the
    // reply.
    call.setDelayedReply(true);
    m_access->run(
        this,
        [op = std::move(op)](DomainContext& ctx) {
            Outcome outcome;
            try {
                op(ctx);
            } catch (const DomainError& refusal) {
                // A refusal is kept as data instead of leaving the lambda, so the state is still
                // read afterwards and the cache catches up with whatever caused the refusal.
                outcome.refusal = refusal.message();
            }
            outcome.state = readTimerBusState(ctx);
            return outcome;
        },
        [this, call](Outcome outcome) {
            // Applied before any reply goes out, so a client that reads the properties after its
            // answer gets the new values. The StoreWrites connection ignores this DataAccess's own
            // writes, so it would not bring them in.
            apply(outcome.state);
            if (outcome.refusal) {
                m_bus.send(
                    call.createErrorReply(QString::fromLatin1(timerbus::refusedError), *outcome.refusal));
                return;
            }
            m_changes->broadcast();
            m_bus.send(call.createReply());
        },
        [this, call](const QString& error) {
            m_bus.send(call.createErrorReply(QDBusError::Failed, error));
            // No state came back with the error, so it is read separately.
            reload();
        });
}

void TimerBusService::start(const QDBusMessage& call) {
    // As the mini window: no display pet is needed.
    runMethod(call, [](DomainContext& ctx) {
        // Read from the store inside the operation, not from the cached m_state, so a length
        // changed just before the call is honoured.
        const int minutes = loadSettings(ctx.store).pomodoroDurationMinutes;
        ensureStarterPets(ctx);
        startFocusSession(ctx, minutes);
    });
}

void TimerBusService::complete(const QDBusMessage& call) {
    runMethod(call, [](DomainContext& ctx) {
        const SessionRecord session = requireRunning(ctx);
        const auto times = timesOf(session);
        const qint64 now = ctx.clock.nowMs();
        if (times && now < times->endMs)
            throw DomainError(QString::fromUtf8(notOverdueYet));
        const qint64 elapsed = times ? std::max<qint64>(now - times->startMs, 0) : 0;
        completeFocusSession(ctx, completionInputFor(ctx, session, elapsed, true));
    });
}

void TimerBusService::finishEarly(const QDBusMessage& call) {
    runMethod(call, [](DomainContext& ctx) {
        const SessionRecord session = requireRunning(ctx);
        const auto times = timesOf(session);
        const qint64 now = ctx.clock.nowMs();
        if (times && now >= times->endMs)
            throw DomainError(QString::fromUtf8(alreadyOverdue));
        // A clock set back to before the session's start would give a negative time; it counts as
        // 0.
        const qint64 elapsed = times ? std::max<qint64>(now - times->startMs, 0) : 0;
        // The limit is inclusive: 599999 ms ends as an internal interruption with the early-finish
        // note, 600000 ms as a completion whose `full` argument is false.
        if (elapsed >= earlyFinishRewardMs)
            completeFocusSession(ctx, completionInputFor(ctx, session, elapsed, false));
        else
            interruptFocusSession(ctx, QStringLiteral("internal"), QString::fromUtf8(earlyFinishNote));
    });
}

// Bad arguments are answered with invalidArgumentError before any data access, unlike refusals of
// the domain, which come from runMethod(). The length is measured after trimming, and exactly
// maxTextLength characters still pass.
void TimerBusService::interrupt(const QString& kind, const QString& reason, const QDBusMessage& call) {
    if (kind != QLatin1String("internal") && kind != QLatin1String("external")) {
        m_bus.send(call.createErrorReply(QString::fromLatin1(timerbus::invalidArgumentError),
                                         QString::fromUtf8(unknownKind)));
        return;
    }
    // As the windows pass it: without surrounding white space, and possibly empty.
    const QString note = reason.trimmed();
    if (characterCount(note) > timerbus::maxTextLength) {
        m_bus.send(call.createErrorReply(QString::fromLatin1(timerbus::invalidArgumentError),
                                         QString::fromUtf8(textTooLong)));
        return;
    }
    runMethod(call, [kind, note](DomainContext& ctx) {
        requireRunning(ctx);
        interruptFocusSession(ctx, kind, note);
    });
}

void TimerBusService::addThought(const QString& text, const QDBusMessage& call) {
    const QString content = text.trimmed();
    // Emptiness is tested on the trimmed text, so a thought made only of white space is rejected
    // as well.
    const char* invalid = content.isEmpty()                                   ? thoughtRequired
                          : characterCount(content) > timerbus::maxTextLength ? textTooLong
                                                                              : nullptr;
    if (invalid) {
        m_bus.send(call.createErrorReply(QString::fromLatin1(timerbus::invalidArgumentError),
                                         QString::fromUtf8(invalid)));
        return;
    }
    runMethod(call, [content](DomainContext& ctx) { addInboxItem(ctx, content); });
}

// Works on windows and not on stored data, so it does without runMethod() and its change notice.
void TimerBusService::showMainWindow(const QDBusMessage& call) {
    openMainWindow(m_shell);
    m_bus.send(call.createReply());
}

void TimerBusService::showMiniWindow(const QDBusMessage& call) {
    // The tray's way: the window hides on a close request and keeps its state.
    openMiniWindow(m_shell, MiniWindowOpener::Tray, AppIcon::windowIcon());
    m_bus.send(call.createReply());
}

} // namespace rz
