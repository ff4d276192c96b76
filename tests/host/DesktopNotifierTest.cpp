/*
 * Follows an overdue session from OverdueAlert::evaluate to the desktop: the notice set in SetUp
 * calls DesktopNotifier::notify, which sends Notify over a private bus to a fake service that
 * records it. App and service sit on two connections, so messages cross a real bus daemon and
 * arrive only while the test turns its event loop. Alerts share one preferences file, whose mark
 * says which session was already noticed. The service must be registered before the notifier is
 * used, and the global notice must be cleared before its target goes.
 */
#include "host/DesktopNotifier.h"

#include "host/AppHost.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"
#include "ui/common/AppContext.h"
#include "media/RingTone.h"
#include "ui/timer/OverdueNotice.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// Stands in for the desktop's notification service and records every Notify.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    std::vector<Call> calls;

public Q_SLOTS:
    // Qt picks the slot by its D-Bus signature, so the parameter types and their order must match
    // what the notifier sends; the two unnamed ones are received but not recorded.
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int) {
        calls.push_back({app, icon, summary, body, actions, hints});
        // The size after the push serves as the id: the first call gets 1, the second 2, and none
        // gets 0.
        return uint(calls.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
};

// Qt keeps bus connections by name for the whole process, and a name still in use would hand back
// the old connection; the rising number gives each test its own pair, such as app1 and service1.
int busCount = 0;

class DesktopNotifierTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bus = std::make_unique<test::PrivateBus>(); }
    static void TearDownTestSuite() { bus.reset(); }

    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs, with the connections
        // and the notifier still empty.
        ASSERT_FALSE(bus->address.isEmpty()) << "dbus-daemon is needed (scripts/install-deps installs it)";
        const QString n = QString::number(++busCount);
        appBus.emplace(QDBusConnection::connectToBus(bus->address, QStringLiteral("app") + n));
        serviceBus.emplace(QDBusConnection::connectToBus(bus->address, QStringLiteral("service") + n));
        ASSERT_TRUE(appBus->isConnected() && serviceBus->isConnected());
        // The object is in place before the name is taken, so whoever finds the name also finds
        // Notify behind it.
        ASSERT_TRUE(serviceBus->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                               QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serviceBus->registerService(QStringLiteral("org.freedesktop.Notifications")));

        host.registerDefaultServices();
        host.build();
        host.createWindows();
        main = host.mainWindow();
        main->hide();
        notifier = std::make_unique<DesktopNotifier>(host.shell(), *appBus);
        // Windows of other tests in this program may still count as active; this one decides alone.
        notifier->setWindowActiveCheck([] { return false; });
        // The lambda looks up notifier at each call, so a notice given after notifier is reset
        // would use a null pointer.
        notice = std::make_unique<RingToneFunction>([this] { notifier->notify(); });
        setOverdueNotice(notice.get());
    }
    void TearDown() override {
        // The global holds a bare pointer into this fixture. It is cleared first, before the
        // notifier and then the notice are destroyed.
        setOverdueNotice(nullptr);
        notifier.reset();
        for (auto* c : {&appBus, &serviceBus})
            if (*c)
                QDBusConnection::disconnectFromBus((*c)->name());
    }

    // Waits for the number of Notify calls the service has seen.
    bool waitForCalls(std::size_t n) {
        // The count must match exactly: if two calls arrive between polls while one is awaited,
        // the wait runs out and returns false.
        return test::waitUntil([&] { return fake.calls.size() == n; }, 20000);
    }

    static inline std::unique_ptr<test::PrivateBus> bus;
    FakeNotifications fake;
    std::optional<QDBusConnection> appBus, serviceBus;
    // Members are built in this order and destroyed in reverse: prefs and host need the folder's
    // path, and the notifier goes before the host whose shell it was given.
    test::TempDir dir;
    QString prefs = uiPreferencesPath(dir.path());
    AppHost host{dir.path()};
    QWidget* main = nullptr;
    std::unique_ptr<DesktopNotifier> notifier;
    std::unique_ptr<RingToneFunction> notice;
};

} // namespace

// Both windows' views see the session overdue; one notification, sound off or not, marked apart from
// the ring; a later session notifies again; a session noticed before a restart does not.
TEST_F(DesktopNotifierTest, NotifiesOncePerSessionAcrossViewsAndRestarts) {
    OverdueAlert timerPage = makeOverdueNotice(prefs);
    OverdueAlert miniWindow = makeOverdueNotice(prefs);
    // The first evaluation passes false and must still notify. The other two repeat session 101,
    // one of them through a second alert that shares nothing with the first but the preferences
    // file.
    timerPage.evaluate(true, false, 101);
    miniWindow.evaluate(true, true, 101);
    timerPage.evaluate(true, true, 101);
    ASSERT_TRUE(waitForCalls(1));
    const auto& call = fake.calls.front();
    EXPECT_EQ(call.app, "Rororoz");
    EXPECT_EQ(call.icon, "com.zazazuv.app");
    EXPECT_EQ(call.summary, "番茄时钟");
    EXPECT_EQ(call.body, "时间到了，点击任务完成结束本次专注");
    EXPECT_EQ(call.actions, (QStringList{"default", "打开主页", "open_main", "打开主页"}));
    EXPECT_EQ(call.hints.value("desktop-entry").toString(), "com.zazazuv.app");
    {
        QSettings stored(prefs, QSettings::IniFormat);
        EXPECT_EQ(stored.value(overdueNoticeKey).toString(), "101");
        EXPECT_FALSE(stored.contains(OverdueAlert::preferenceKey)) << "the ring's mark is its own";
    }

    // Noticed before a restart: the stored mark alone keeps it quiet. The bus keeps order, so the
    // later session's notification arriving alone shows that none was sent for it.
    QSettings(prefs, QSettings::IniFormat).setValue(overdueNoticeKey, "102");
    OverdueAlert afterRestart = makeOverdueNotice(prefs);
    // 102 equals the stored mark and stays quiet; 103 differs from it and makes the second call.
    afterRestart.evaluate(true, true, 102);
    afterRestart.evaluate(true, true, 103);
    ASSERT_TRUE(waitForCalls(2));
    // Delivers a surplus Notify that has already arrived, so that the count below would show it.
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.calls.size(), 2u);
}

TEST_F(DesktopNotifierTest, NoneWhileAWindowIsActive) {
    bool active = true;
    // Replaces the check from SetUp; active is captured by reference, so changing the variable
    // changes the next answer.
    notifier->setWindowActiveCheck([&] { return active; });
    OverdueAlert view = makeOverdueNotice(prefs);
    view.evaluate(true, true, 201);
    active = false;
    // Session 201 met an active window and 202 does not, so the one recorded call belongs to 202.
    view.evaluate(true, true, 202);
    ASSERT_TRUE(waitForCalls(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.calls.size(), 1u);
}

TEST_F(DesktopNotifierTest, EitherActionShowsTheMainWindow) {
    QSignalSpy notified(notifier.get(), &DesktopNotifier::notified);
    for (const QString& action : {QStringLiteral("default"), QStringLiteral("open_main")}) {
        main->hide();
        notifier->notify();
        ASSERT_TRUE(test::waitUntil([&] { return !notified.isEmpty(); }, 20000));
        // Taking the entry out empties the spy, so the next round waits for its own signal rather
        // than finding this one.
        const uint id = notified.takeFirst().at(0).toUInt();
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << action;
        // Sent from the connection that owns the service name, as the desktop's own signal would
        // be.
        ASSERT_TRUE(serviceBus->send(signal));
        EXPECT_TRUE(test::waitUntil([&] { return main->isVisible(); }, 20000)) << action.toStdString();
    }
}

namespace {
// A message handler is a plain function and cannot capture, so its count lives outside the test.
int notShownLines = 0;
void countNotShown(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.contains(QStringLiteral("overdue notification is not shown")))
        ++notShownLines;
}
} // namespace

TEST_F(DesktopNotifierTest, WithoutAServiceNothingButOneLogLine) {
    // Only the name is given up; the connection and the object stay, so the call fails for want of
    // an owner.
    ASSERT_TRUE(serviceBus->unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    QSignalSpy failed(notifier.get(), &DesktopNotifier::failed);
    notShownLines = 0;
    const auto previous = qInstallMessageHandler(countNotShown);
    notifier->notify();
    // Polled, not waited on: an earlier test of this program may have asked the event loop to quit.
    const bool reported = test::waitUntil([&] { return !failed.isEmpty(); }, 20000);
    // Put back before the assertion, which may leave the test and would otherwise keep the
    // counting handler, which prints nothing, for later tests.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(reported);
    EXPECT_EQ(failed.takeFirst().at(0).toString(), "org.freedesktop.DBus.Error.ServiceUnknown");
    EXPECT_EQ(notShownLines, 1);
    EXPECT_TRUE(fake.calls.empty());
}

#include "DesktopNotifierTest.moc"
