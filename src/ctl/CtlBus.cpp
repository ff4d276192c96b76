/*
 * Sends rororoz-ctl's commands to the timer over D-Bus and prints what comes back. runCommand
 * makes one blocking call and maps an error reply to an exit status. Follower works from the event
 * loop instead: fetch reads all properties, later change signals are merged into that copy, and a
 * new owner of the service name causes a fresh fetch. Both the fetch and the merge lead to print,
 * which also arms a one-shot timer while a session lasts. Status lines go to standard output and
 * error messages to standard error.
 */
#include "ctl/CtlBus.h"

#include "core/TimerBusNames.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <cstdio>

namespace rz::ctl {

namespace {

constexpr int callTimeoutMs = 25000;
// Starting the program through the bus lasts as long as its start-up.
constexpr int activationTimeoutMs = 120000;

void writeOut(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is block-buffered; without the flush a panel would get the followed lines
    // late and in bundles.
    std::fflush(stdout);
}

void writeErr(const QString& text) {
    const QByteArray bytes = (QStringLiteral("rororoz-ctl: ") + text).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

QDBusMessage methodCall(const QString& interface, const QString& method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(timerbus::serviceName),
                                          QString::fromLatin1(timerbus::objectPath), interface, method);
}

QDBusMessage getAllCall() {
    QDBusMessage m = methodCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    m << QString::fromLatin1(timerbus::interfaceName);
    // Asking for the status must not launch the program; when it is not running, the call comes
    // back as an error reply.
    m.setAutoStartService(false);
    return m;
}

QVariantMap propertiesOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
}

QByteArray render(const Command& cmd, const Status& status) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (cmd.json)
        return statusJson(status, now);
    if (cmd.format)
        return renderTemplate(*cmd.format, status, now).toUtf8();
    return statusLine(status, now).toUtf8();
}

int failed(const QDBusMessage& reply) {
    const int code = exitStatusForError(reply.errorName());
    // The bus errors that mean nobody answers share one plain message; other errors print the text
    // that came with the reply.
    writeErr(code == exitNotRunning ? QStringLiteral("Rororoz is not running.") : reply.errorMessage());
    return code;
}

} // namespace

int runCommand(const Command& cmd, QDBusConnection bus) {
    if (cmd.action == Action::Help) {
        // The help text ends with a line break and writeOut adds its own, so one is dropped.
        writeOut(helpText().toUtf8().chopped(1));
        return exitDone;
    }
    if (!bus.isConnected()) {
        if (cmd.follow) {
            writeErr(QStringLiteral("no session bus"));
            return exitNotRunning;
        }
        writeErr(QStringLiteral("Rororoz is not running (no session bus)."));
        return exitNotRunning;
    }
    if (cmd.action == Action::Status) {
        const QDBusMessage reply = bus.call(getAllCall(), QDBus::Block, callTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return failed(reply);
        writeOut(render(cmd, statusFromProperties(propertiesOf(reply))));
        return exitDone;
    }
    QDBusMessage call = methodCall(QString::fromLatin1(timerbus::interfaceName), methodFor(cmd.action));
    for (const QString& arg : cmd.args)
        call << arg;
    // Auto-start and timeout go together: start, show and mini may have to launch the program
    // first and get 120 seconds, the other actions 25.
    call.setAutoStartService(startsProgram(cmd.action));
    const QDBusMessage reply =
        bus.call(call, QDBus::Block, startsProgram(cmd.action) ? activationTimeoutMs : callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failed(reply);
    return exitDone;
}

Follower::Follower(QDBusConnection bus, Command cmd, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_cmd(std::move(cmd)) {
    const QString service = QString::fromLatin1(timerbus::serviceName);
    auto* watcher = new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    // Fires both when the program appears and when it goes away; in the second case the fetch
    // fails and the stopped state is printed.
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { fetch(); });
    // The slot is found by its signature string, which has to agree with the declaration in the
    // header.
    m_bus.connect(service, QString::fromLatin1(timerbus::objectPath),
                  QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                  this, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    // Qt's default coarse timer may be 5% off, 50 ms in a second, too much for the moment print
    // aims at.
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setSingleShot(true);
    connect(&m_tick, &QTimer::timeout, this, &Follower::print);
    // Comes after the subscriptions, so a change made just after the answer is still heard.
    fetch();
}

void Follower::fetch() {
    // Only the newest fetch counts; an owner change may overtake an answer on its way.
    const quint64 generation = ++m_generation;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(getAllCall(), callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        // Stands before the generation check so that the watcher of an outdated fetch is freed
        // too.
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        const QDBusMessage reply = watcher->reply();
        m_running = reply.type() == QDBusMessage::ReplyMessage;
        m_properties = propertiesOf(reply);
        m_fetched = true;
        print();
    });
}

void Follower::onPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    // Changes are merged only into a set that GetAll has delivered. Earlier ones can be dropped,
    // as the reply carries the values current when the program answers.
    if (interface != QLatin1String(timerbus::interfaceName) || !m_fetched || !m_running)
        return;
    for (auto it = changed.begin(); it != changed.end(); ++it)
        m_properties.insert(it.key(), it.value());
    print();
}

void Follower::print() {
    const Status status = m_running ? statusFromProperties(m_properties) : Status{};
    writeOut(render(m_cmd, status));
    // Matters when the phase has become idle or stopped: a tick left over from the session would
    // otherwise print once more.
    m_tick.stop();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString phase = viewOf(status, now).phase;
    if (phase == QLatin1String("running") || phase == QLatin1String("overdue")) {
        // Just after the shown second changes, so no second is skipped or shown twice.
        const qint64 toNext = ((status.endTime - now) % 1000 + 1000) % 1000;
        m_tick.start(static_cast<int>(toNext == 0 ? 1000 : toNext) + 1);
    }
}

} // namespace rz::ctl
