// The timer's session-bus interface and rororoz-ctl against the real program, on a bus of the test's own
// that starts the built program when a client asks for the name (as the installed service file does).
#include "host/TimerBus.h"
#include "core/AppPaths.h"
#include "core/Instant.h"
#include "core/TimerBusNames.h"
#include "persistence/Database.h"
#include "persistence/UserSettings.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"
#include "testkit/WindowWorld.h"
#include "ui/mini/MiniTimerController.h"
#include "ui/mini/MiniTimerWindow.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

using namespace rz;

namespace {

const QString service = QString::fromLatin1(timerbus::serviceName);
const QString path = QString::fromLatin1(timerbus::objectPath);
const QString iface = QString::fromLatin1(timerbus::interfaceName);
const QString propertiesIface = QStringLiteral("org.freedesktop.DBus.Properties");

// Records every PropertiesChanged of the timer interface.
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QVariantMap> changes;
    // Whether some change so far carried the property with that value.
    bool saw(const QString& name, const QVariant& value) const {
        for (const auto& c : changes)
            if (c.contains(name) && c.value(name) == value)
                return true;
        return false;
    }

public Q_SLOTS:
    void record(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface == iface)
            changes.push_back(changed);
    }
};

struct CtlRun {
    int status = -1;
    QString out;
    QString err;
};

class TimerBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(home.path()).mkpath(QStringLiteral("services"));
        QFile file(home.file(QStringLiteral("services/com.zazazuv.app.service")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[D-BUS Service]\nName=com.zazazuv.app\nExec=" +
                   (test::binaryDir() + QStringLiteral("/bin/rororoz")).toUtf8() + "\n");
        file.close();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        bus = std::make_unique<test::PrivateBus>(home.file(QStringLiteral("services")), env);
        ASSERT_FALSE(bus->address.isEmpty()) << "dbus-daemon is needed (scripts/install-deps installs it)";
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address);
        client.emplace(
            QDBusConnection::connectToBus(bus->address, QStringLiteral("client%1").arg(++connections)));
        ASSERT_TRUE(client->isConnected());
        client->connect(service, path, propertiesIface, QStringLiteral("PropertiesChanged"), &recorder,
                        SLOT(record(QString, QVariantMap, QStringList)));
    }
    void TearDown() override {
        // Copies the bus started are not ours to wait for: each is asked to quit by its process id.
        if (client) {
            for (const QString& name : queuedOwners()) {
                QDBusMessage pidCall = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
                pidCall << name;
                const uint pid = client->call(pidCall).arguments().value(0).toUInt();
                if (pid > 0)
                    ::kill(pid_t(pid), SIGTERM);
            }
            EXPECT_TRUE(test::waitUntil([&] { return queuedOwners().isEmpty(); }, 30000));
        }
        for (auto& p : programs) {
            p->terminate();
            p->waitForFinished(20000);
        }
        if (client)
            QDBusConnection::disconnectFromBus(client->name());
    }

    // Starts a copy of the program; it takes the name or queues for it.
    QProcess* launch() {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(test::binaryDir() + QStringLiteral("/bin/rororoz"), {});
        programs.push_back(std::move(p));
        return programs.back().get();
    }
    QStringList queuedOwners() const {
        QDBusMessage queue = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListQueuedOwners"));
        queue << service;
        const QDBusMessage reply = client->call(queue);
        // An error (no owner) carries its message as the argument.
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toStringList()
                                                          : QStringList();
    }
    QString owner() const { return client->interface()->serviceOwner(service).value(); }
    bool waitForOwner(const std::function<bool(const QString&)>& ok) {
        return test::waitUntil([&] { return ok(owner()); }, 60000);
    }
    bool waitForAnyOwner() {
        return waitForOwner([](const QString& o) { return !o.isEmpty(); });
    }

    QDBusMessage call(const QString& method, const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path, iface, method);
        m.setArguments(args);
        return client->call(m, QDBus::Block, 60000);
    }
    QVariantMap properties() {
        QDBusMessage m =
            QDBusMessage::createMethodCall(service, path, propertiesIface, QStringLiteral("GetAll"));
        m << iface;
        const QDBusMessage reply = client->call(m, QDBus::Block, 60000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    }

    CtlRun ctl(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(test::binaryDir() + QStringLiteral("/bin/rororoz-ctl"), args);
        p.waitForFinished(180000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    QString databasePath() const { return home.file(QStringLiteral("config/com.zazazuv.app/zazazuv.db")); }
    // Rows as the store holds them, read beside the running program.
    SqlRows rows(const QString& sql) { return Database::openReadOnly(databasePath()).select(sql); }
    // A running session written beside the program, started `minutesAgo` ago.
    void writeRunningSession(int minutesAgo, int durationMinutes = 25) {
        Database db = Database::open(databasePath());
        db.execute(QStringLiteral(
                       "INSERT INTO pomodoro_sessions (start_time, end_time, duration_minutes, completed, "
                       "pet_xp_gained, overtime_seconds) VALUES ($1, NULL, $2, 0, 0, 0)"),
                   {instantFromMs(QDateTime::currentMSecsSinceEpoch() - qint64(minutesAgo) * 60000),
                    durationMinutes});
    }

    static inline int connections = 0;
    test::TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<test::PrivateBus> bus;
    std::optional<QDBusConnection> client;
    ChangeRecorder recorder;
    std::vector<std::unique_ptr<QProcess>> programs;
};

void expectError(const QDBusMessage& reply, const char* name, const QString& message = QString()) {
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << reply.errorName().toStdString();
    EXPECT_EQ(reply.errorName(), QLatin1String(name)) << reply.errorMessage().toStdString();
    if (!message.isEmpty()) {
        EXPECT_EQ(reply.errorMessage(), message);
    }
}

void expectDone(const QDBusMessage& reply) {
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
        << reply.errorName().toStdString() << ": " << reply.errorMessage().toStdString();
}

} // namespace

// Introspection shows the whole interface; the properties of an idle day; a session started over the bus
// is in the store when the call returns, its properties follow with one PropertiesChanged; the refusals
// carry the domain's message or the bus's own, and change nothing.
TEST_F(TimerBusTest, MethodsPropertiesAndRefusals) {
    launch();
    ASSERT_TRUE(waitForAnyOwner());

    QDBusMessage introspect = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QString xml = client->call(introspect, QDBus::Block, 60000).arguments().value(0).toString();
    for (const char* part :
         {"<interface name=\"com.zazazuv.app.Timer\">",
          "<property name=\"Phase\" type=\"s\" access=\"read\"/>", "<property name=\"SessionId\" type=\"x\"",
          "<property name=\"StartTime\" type=\"x\"", "<property name=\"EndTime\" type=\"x\"",
          "<property name=\"DurationMinutes\" type=\"u\"", "<property name=\"TodayCompleted\" type=\"u\"",
          "<property name=\"PetName\" type=\"s\"", "<property name=\"PetLevel\" type=\"u\"",
          "<method name=\"Start\"/>", "<method name=\"Complete\"/>", "<method name=\"FinishEarly\"/>",
          "<arg name=\"kind\" type=\"s\" direction=\"in\"/>",
          "<arg name=\"reason\" type=\"s\" direction=\"in\"/>",
          "<arg name=\"text\" type=\"s\" direction=\"in\"/>", "<method name=\"ShowMainWindow\"/>",
          "<method name=\"ShowMiniWindow\"/>", "org.freedesktop.DBus.Properties"})
        EXPECT_TRUE(xml.contains(QLatin1String(part))) << part;

    QVariantMap idle = properties();
    EXPECT_EQ(idle.value("Phase").toString(), "idle");
    EXPECT_EQ(idle.value("SessionId").typeId(), QMetaType::LongLong);
    EXPECT_EQ(idle.value("SessionId").toLongLong(), 0);
    EXPECT_EQ(idle.value("StartTime").toLongLong(), 0);
    EXPECT_EQ(idle.value("EndTime").toLongLong(), 0);
    EXPECT_EQ(idle.value("DurationMinutes").typeId(), QMetaType::UInt);
    EXPECT_EQ(idle.value("DurationMinutes").toUInt(), 25u);
    EXPECT_EQ(idle.value("TodayCompleted").toUInt(), 0u);
    EXPECT_EQ(idle.value("PetLevel").typeId(), QMetaType::UInt);
    EXPECT_EQ(idle.value("PetName").typeId(), QMetaType::QString);

    // Refusals while idle: nothing runs to complete, finish or interrupt.
    const QString noSession = QStringLiteral("No focus session is currently running.");
    expectError(call("Complete"), timerbus::refusedError, noSession);
    expectError(call("FinishEarly"), timerbus::refusedError, noSession);
    expectError(call("Interrupt", {"internal", ""}), timerbus::refusedError, noSession);
    expectError(call("AddThought", {"idea"}), timerbus::refusedError, noSession);

    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    expectDone(call("Start"));
    const SqlRows running = rows("SELECT id, duration_minutes FROM pomodoro_sessions WHERE end_time IS NULL");
    ASSERT_EQ(running.size(), 1u) << "the store has the session when Start returns";
    const QVariantMap started = properties();
    EXPECT_EQ(started.value("Phase").toString(), "running");
    EXPECT_EQ(started.value("SessionId").toLongLong(), running[0].value(u"id").toLongLong());
    EXPECT_GE(started.value("StartTime").toLongLong(), before - 1000);
    EXPECT_EQ(started.value("EndTime").toLongLong() - started.value("StartTime").toLongLong(), 25 * 60000);
    ASSERT_TRUE(test::waitUntil([&] { return recorder.saw("Phase", "running"); }, 20000));
    EXPECT_TRUE(recorder.saw("SessionId", started.value("SessionId")));

    // In the wrong phase, with bad arguments: refused, and the session goes on.
    expectError(call("Start"), timerbus::refusedError, "A focus session is already running.");
    expectError(call("Complete"), timerbus::refusedError);
    expectError(call("Interrupt", {"sideways", "x"}), timerbus::invalidArgumentError);
    expectError(call("AddThought", {"  \t "}), timerbus::invalidArgumentError);
    expectError(call("AddThought", {QString(1001, QLatin1Char('a'))}), timerbus::invalidArgumentError);
    expectError(call("Interrupt", {"external", QString(1001, QChar(0x4e2d))}),
                timerbus::invalidArgumentError);
    // Characters, not UTF-16 units: 1000 characters outside the basic plane fit.
    QString emoji;
    for (int i = 0; i < 1000; ++i)
        emoji += QString::fromUcs4(U"🍅", 1);
    expectDone(call("AddThought", {emoji}));
    expectDone(call("AddThought", {"  回邮件  "}));
    const SqlRows thoughts = rows("SELECT content FROM stray_thoughts ORDER BY id");
    ASSERT_EQ(thoughts.size(), 2u);
    EXPECT_EQ(thoughts[1].value(u"content").toString(), "回邮件");
    EXPECT_EQ(properties().value("Phase").toString(), "running");

    // An empty reason is allowed, as in the windows; the session ends with the interruption.
    recorder.changes.clear();
    expectDone(call("Interrupt", {"external", ""}));
    const SqlRows logged = rows("SELECT type, note FROM interruptions");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].value(u"type").toString(), "external");
    EXPECT_EQ(logged[0].value(u"note").toString(), "");
    EXPECT_EQ(properties().value("Phase").toString(), "idle");
    ASSERT_TRUE(test::waitUntil([&] { return recorder.saw("Phase", "idle"); }, 20000));
    EXPECT_TRUE(recorder.saw("SessionId", qlonglong(0)));
}

// Complete only once the time is over (with the full reward and the thoughts written since the start),
// FinishEarly only before (the same 10-minute rule and note as the buttons).
TEST_F(TimerBusTest, EndingRulesFollowTheButtons) {
    launch();
    ASSERT_TRUE(waitForAnyOwner());
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(databasePath()); }, 60000));

    // Overdue: FinishEarly is refused, Complete completes with the first session's reward.
    writeRunningSession(30);
    expectError(call("FinishEarly"), timerbus::refusedError,
                "The focus time is over; complete the session instead.");
    expectDone(call("Complete"));
    SqlRows done = rows("SELECT completed, pet_xp_gained, overtime_seconds FROM pomodoro_sessions");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].value(u"completed").toInt(), 1);
    EXPECT_EQ(done[0].value(u"pet_xp_gained").toDouble(), 30);
    EXPECT_GE(done[0].value(u"overtime_seconds").toInt(), 299);
    EXPECT_EQ(properties().value("TodayCompleted").toUInt(), 1u);
    ASSERT_TRUE(test::waitUntil([&] { return recorder.saw("TodayCompleted", 1u); }, 20000));

    // 12 minutes in: completes with the early reward.
    writeRunningSession(12);
    expectError(call("Complete"), timerbus::refusedError,
                "The focus time is not over yet; finish early instead.");
    expectDone(call("FinishEarly"));
    done = rows("SELECT completed, pet_xp_gained FROM pomodoro_sessions ORDER BY id");
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].value(u"completed").toInt(), 1);
    EXPECT_EQ(done[1].value(u"pet_xp_gained").toDouble(), 15);

    // Under 10 minutes: an internal interruption with the buttons' note.
    expectDone(call("Start"));
    expectDone(call("FinishEarly"));
    const SqlRows logged = rows("SELECT type, note FROM interruptions");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].value(u"type").toString(), "internal");
    EXPECT_EQ(logged[0].value(u"note").toString(), "提前完成（未达奖励阈值）");
    EXPECT_EQ(properties().value("TodayCompleted").toUInt(), 2u);
}

// A second copy queues for the name and serves the interface once the first quits.
TEST_F(TimerBusTest, SecondCopyTakesOverTheName) {
    QProcess* first = launch();
    ASSERT_TRUE(waitForAnyOwner());
    const QString firstOwner = owner();
    launch();
    // The second copy is on the bus and queued: the name's queue lists both.
    ASSERT_TRUE(test::waitUntil([&] { return queuedOwners().size() == 2; }, 60000));
    expectDone(call("Start"));

    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);
    ASSERT_TRUE(waitForOwner([&](const QString& o) { return !o.isEmpty() && o != firstOwner; }));
    // The new owner reads the same store: the session started through the first runs on.
    ASSERT_TRUE(test::waitUntil([&] { return properties().value("Phase").toString() == "running"; }, 20000));
    expectError(call("Start"), timerbus::refusedError, "A focus session is already running.");
}

// rororoz-ctl: exit statuses and output in each phase; start brings the program up through the bus.
TEST_F(TimerBusTest, CtlExitStatusesAndOutput) {
    // Nothing runs: only start, show and mini would start it.
    for (const QStringList& args : {QStringList{"status"}, QStringList{"status", "--json"},
                                    QStringList{"complete"}, QStringList{"finish-early"},
                                    QStringList{"interrupt", "internal", "x"}, QStringList{"thought", "x"}}) {
        const CtlRun r = ctl(args);
        EXPECT_EQ(r.status, 3) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_TRUE(owner().isEmpty()) << "none of them started the program";
    for (const QStringList& args :
         {QStringList{"bogus"}, QStringList{"--json", "start"}, QStringList{"thought"},
          QStringList{"interrupt", "sideways", "x"}, QStringList{"status", "--format", "{nope}"}}) {
        const CtlRun r = ctl(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("rororoz-ctl --help")) << r.err.toStdString();
    }
    const CtlRun help = ctl({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"status", "--json", "--follow", "--format", "start", "complete", "finish-early",
                             "interrupt", "thought", "show", "mini"})
        EXPECT_TRUE(help.out.contains(QLatin1String(word))) << word;

    // A follower waits for the program and says so meanwhile.
    QProcess follow;
    follow.setProcessEnvironment(env);
    follow.start(test::binaryDir() + QStringLiteral("/bin/rororoz-ctl"), {"status", "--follow"});
    QStringList lines;
    auto readLines = [&] {
        while (follow.canReadLine())
            lines << QString::fromUtf8(follow.readLine()).trimmed();
    };
    ASSERT_TRUE(test::waitUntil(
        [&] {
            readLines();
            return lines.contains("未运行");
        },
        30000));

    // start is bus-activated.
    EXPECT_EQ(ctl({"start"}).status, 0);
    EXPECT_FALSE(owner().isEmpty());
    const QRegularExpression runningLine(QStringLiteral("^专注中 2[45]:[0-5][0-9]$"));
    CtlRun r = ctl({"status"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(runningLine.match(r.out.trimmed()).hasMatch()) << r.out.toStdString();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            readLines();
            return std::count_if(lines.begin(), lines.end(),
                                 [&](const QString& l) { return runningLine.match(l).hasMatch(); }) >= 2;
        },
        30000))
        << lines.join(" | ").toStdString();
    follow.terminate();
    follow.waitForFinished(10000);

    r = ctl({"status", "--json"});
    EXPECT_EQ(r.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    for (const char* key : {"phase", "remaining_seconds", "overtime_seconds", "end_time", "today_completed",
                            "pet_name", "pet_level", "text", "tooltip", "class"})
        EXPECT_TRUE(json.contains(QLatin1String(key))) << key;
    EXPECT_EQ(json.value("phase").toString(), "running");
    EXPECT_EQ(json.value("class").toString(), "running");
    EXPECT_GT(json.value("remaining_seconds").toInteger(), 1400);
    EXPECT_EQ(json.value("end_time").toInteger(), properties().value("EndTime").toLongLong());

    r = ctl({"start"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("A focus session is already running.")) << r.err.toStdString();
    EXPECT_EQ(ctl({"complete"}).status, 1);
    EXPECT_EQ(ctl({"thought", "  "}).status, 2);
    EXPECT_EQ(ctl({"thought", "回邮件"}).status, 0);
    EXPECT_EQ(ctl({"show"}).status, 0);
    EXPECT_EQ(ctl({"mini"}).status, 0);
    EXPECT_EQ(ctl({"interrupt", "internal", "-- a dash first"}).status, 0);
    r = ctl({"status"});
    EXPECT_EQ(r.out.trimmed(), "就绪");
    EXPECT_EQ(ctl({"status", "--format", "{phase}|{today_completed}|{{x}}"}).out.trimmed(), "idle|0|{x}");

    // Written beside the program: seen at its next read of the store, here the refused call's.
    writeRunningSession(28);
    EXPECT_EQ(ctl({"finish-early"}).status, 1);
    r = ctl({"status"});
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^已超时 0[23]:[0-5][0-9]$")).match(r.out.trimmed()).hasMatch())
        << r.out.toStdString();
    EXPECT_EQ(ctl({"complete"}).status, 0);
    EXPECT_EQ(ctl({"status", "--format", "{today_completed}"}).out.trimmed(), "1");
}

// 10,000 calls in a row: every one is answered, the memory the program holds stays flat, and the main
// window still answers a call at the end.
TEST_F(TimerBusTest, FloodOfCalls) {
    // Freed memory is reused at once, so the resident size shows what the program keeps.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("quarantine_size_mb=0:detect_leaks=0"));
    QProcess* program = launch();
    ASSERT_TRUE(waitForAnyOwner());
    auto residentKb = [&] {
        QFile status(QStringLiteral("/proc/%1/status").arg(program->processId()));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return qint64(-1);
    };
    // One call in ten goes to the store (Complete, refused while idle); of the others, answered on the
    // program's main thread, half read a property and half add an empty thought (an invalid argument).
    // Answers are counted as they arrive while this thread turns its event loop (waiting on each
    // pending call in turn blocks the connection's own dispatch).
    auto flood = [&](int calls) {
        int answered = 0, refused = 0, invalid = 0;
        QObject context;
        for (int sent = 0; sent < calls;) {
            const int batchEnd = std::min(sent + 500, calls);
            for (; sent < batchEnd; ++sent) {
                QDBusMessage m;
                if (sent % 10 == 0) {
                    m = QDBusMessage::createMethodCall(service, path, iface, "Complete");
                } else if (sent % 2) {
                    m = QDBusMessage::createMethodCall(service, path, iface, "AddThought");
                    m << QString();
                } else {
                    m = QDBusMessage::createMethodCall(service, path, propertiesIface, "Get");
                    m << iface << QStringLiteral("Phase");
                }
                auto* watcher = new QDBusPendingCallWatcher(client->asyncCall(m, 600000), &context);
                QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context,
                                 [&answered, &refused, &invalid](QDBusPendingCallWatcher* w) {
                                     ++answered;
                                     const QString error = w->reply().errorName();
                                     refused += error == QLatin1String(timerbus::refusedError);
                                     invalid += error == QLatin1String(timerbus::invalidArgumentError);
                                     w->deleteLater();
                                 });
            }
            if (!test::waitUntil([&] { return answered == sent; }, 600000))
                break;
        }
        return std::tuple{answered, refused, invalid};
    };
    flood(1000); // caches, statements and the bus's buffers reach their size
    const qint64 before = residentKb();
    const auto [answered, refused, invalid] = flood(10000);
    const qint64 after = residentKb();
    EXPECT_EQ(answered, 10000);
    EXPECT_EQ(refused, 1000);
    EXPECT_EQ(invalid, 5000);
    ASSERT_GT(before, 0);
    EXPECT_LT(after - before, 8 * 1024) << before << " kB before, " << after << " kB after";
    expectDone(call("ShowMainWindow"));
    expectDone(call("Start"));
    EXPECT_EQ(properties().value("Phase").toString(), "running");
}

// A call to a service of this process: its answer comes while this thread turns the event loop.
QDBusMessage answer(QDBusConnection& connection, const QDBusMessage& call) {
    QDBusPendingCall pending = connection.asyncCall(call, 20000);
    test::waitUntil([&] { return pending.isFinished(); }, 30000);
    return pending.reply();
}

// In one process with the windows: a session started in a window and a setting saved the way the
// settings page saves it (which sends the windows no notice) both reach the bus as PropertiesChanged; a
// session ended over the bus reaches the window through the windows' change notice.
TEST(TimerBusWindowsTest, WindowChangesReachTheBusAndBack) {
    test::WindowWorld world;
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    QDBusConnection app = QDBusConnection::connectToBus(bus.address, QStringLiteral("windows-app"));
    QDBusConnection client = QDBusConnection::connectToBus(bus.address, QStringLiteral("windows-client"));
    ChangeRecorder recorder;
    client.connect(service, path, propertiesIface, QStringLiteral("PropertiesChanged"), &recorder,
                   SLOT(record(QString, QVariantMap, QStringList)));
    {
        TimerBusService timer(world.shell, *world.sql, QString::fromLatin1(AppConfig::databaseUrl),
                              world.clock, world.random, app);
        ASSERT_TRUE(timer.publish());
        ASSERT_TRUE(test::waitUntil([&] { return timer.isLoaded() && timer.ownsName(); }, 20000));

        MiniTimerWindow mini(*world.context);
        mini.show();
        ASSERT_TRUE(test::waitUntil([&] { return !mini.controller().isRestoring(); }, 20000));
        mini.controller().start();
        ASSERT_TRUE(test::waitUntil([&] { return recorder.saw("Phase", "running"); }, 20000));
        EXPECT_EQ(timer.state().endTime - timer.state().startTime, 25 * 60000);

        QObject receiver;
        world.access->run(
            &receiver,
            [](DomainContext& ctx) {
                saveSetting(ctx.store, QStringLiteral("pomodoro_duration"), QStringLiteral("45"));
            },
            [] {});
        ASSERT_TRUE(test::waitUntil([&] { return recorder.saw("DurationMinutes", 45u); }, 20000));

        // Over the bus, answered by the service itself: the window follows the notice.
        QDBusMessage interrupt =
            QDBusMessage::createMethodCall(service, path, iface, QStringLiteral("Interrupt"));
        interrupt << QStringLiteral("internal") << QStringLiteral("电话");
        expectDone(answer(client, interrupt));
        EXPECT_TRUE(test::waitUntil([&] { return !mini.controller().hasSession(); }, 20000));
        // The signal travels on the client's own connection: it may come after the window's notice.
        EXPECT_TRUE(test::waitUntil([&] { return recorder.saw("Phase", "idle"); }, 20000));

        // A start over the bus takes the length just saved.
        QDBusMessage start = QDBusMessage::createMethodCall(service, path, iface, QStringLiteral("Start"));
        expectDone(answer(client, start));
        EXPECT_EQ(timer.state().endTime - timer.state().startTime, 45 * 60000);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("windows-app"));
    QDBusConnection::disconnectFromBus(QStringLiteral("windows-client"));
}

#include "TimerBusTest.moc"
