/*
 * Checks the host in two ways: its parts directly in this process, and the built program as a
 * child process. The child runs go through runApp, which gives the program a temporary
 * configuration folder, lets the test act while it runs, and returns its exit state and error
 * output. The tests then inspect the database file, which is read only after the program has
 * ended.
 */
#include "core/AppPaths.h"
#include "host/AppHost.h"
#include "host/LinkOpener.h"
#include "persistence/Migrations.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

using namespace rz;

TEST(Host, ServicesAreRegisteredInTheirFixedOrder) {
    test::TempDir dir;
    AppHost host(dir.path());
    host.registerDefaultServices();
    QStringList names;
    // Registration alone fills the list; nothing is built here. The comparison is exact, so a
    // service added, renamed or moved must be changed below too.
    for (const auto& s : host.services())
        names << s->name();
    EXPECT_EQ(names,
              (QStringList{"link opener", "process control", "sql", "updater", "window placement store"}));
}

TEST(Host, LinkOpenerHandsOnlyWebMailAndPhoneLinks) {
    for (const char* ok : {"https://example.org", "http://example.org/a", "mailto:a@b.c", "tel:+123"})
        EXPECT_TRUE(LinkOpener::isOpenable(QUrl(QString::fromLatin1(ok)))) << ok;
    // The last entry has no scheme at all, which must be refused just like an unlisted one.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "/relative"})
        EXPECT_FALSE(LinkOpener::isOpenable(QUrl(QString::fromLatin1(bad)))) << bad;
}

TEST(Host, ConfigDirectoryFollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere");
    EXPECT_EQ(configDirectory(), QStringLiteral("/tmp/somewhere/com.zazazuv.app"));
    qputenv("XDG_CONFIG_HOME", "relative/path"); // not absolute: ignored
    // Only the ending is compared, since the home folder before it differs between machines.
    EXPECT_TRUE(configDirectory().endsWith(QStringLiteral("/.config/com.zazazuv.app")));
    qputenv("XDG_CONFIG_HOME", saved);
}

namespace {

struct AppRun {
    // Has meaning only when status is NormalExit; after a crash QProcess gives no valid exit code.
    int exitCode;
    QProcess::ExitStatus status;
    QByteArray stderrText;
};

// Starts the real program with its own configuration folder; `whileRunning` runs once the database exists.
AppRun runApp(const QString& configHome, const std::function<void(QProcess&)>& whileRunning,
              int waitMs = 20000) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // Lets the program make its windows on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::binaryDir() + QStringLiteral("/bin/rororoz"), {});
    EXPECT_TRUE(p.waitForStarted());
    // An empty function means that the program is expected to end by itself.
    if (whileRunning)
        whileRunning(p);
    EXPECT_TRUE(p.waitForFinished(waitMs));
    return {p.exitCode(), p.exitStatus(), p.readAllStandardError()};
}

} // namespace

TEST(HostProcess, FirstStartMigratesThenSigtermEndsWithStatusZero) {
    test::TempDir home;
    const QString db = home.file(QStringLiteral("com.zazazuv.app/zazazuv.db"));
    // A failed ASSERT leaves only this lambda: the program then gets no signal, and runApp waits
    // out waitMs and reports a second failure.
    const AppRun run = runApp(home.path(), [&](QProcess& p) {
        // The handler for SIGTERM is installed once the database is current and just before the window
        // is made; the signal is taken up by the event loop, after the window is shown.
        ASSERT_TRUE(test::waitUntil([&] { return test::handlesSigterm(p.processId()); }, 30000));
        EXPECT_TRUE(QFile::exists(db));
        p.terminate();
    });
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.stderrText.constData();
    EXPECT_EQ(run.exitCode, 0) << run.stderrText.constData();
    Database d = Database::open(db);
    EXPECT_EQ(appliedVersion(d), 4);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM user_settings")).toLongLong(), 6);
    EXPECT_EQ(
        d.scalar(QStringLiteral("SELECT length(value) FROM meta WHERE key = 'initialized_at'")).toLongLong(),
        24);
    // Counts only the seven names listed, so a missing table lowers the result while an extra one
    // goes unnoticed.
    EXPECT_EQ(d.scalar(QStringLiteral(
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('meta', "
                           "'user_settings', 'pets', 'pomodoro_sessions', 'interruptions', "
                           "'stray_thoughts', 'reflections')"))
                  .toLongLong(),
              7);
}

TEST(HostProcess, AFileThatIsNotADatabaseIsFatalAndLeftUnchanged) {
    test::TempDir home;
    // The program has not run yet, so the folder for the planted file must be made here.
    QDir().mkpath(home.file(QStringLiteral("com.zazazuv.app")));
    const QString db = home.file(QStringLiteral("com.zazazuv.app/zazazuv.db"));
    QByteArray junk = "this is the user's precious text, not a database\n";
    // 49 bytes repeated 100 times make 4900. SQLite takes an empty file for a new database, so the
    // file needs real content to be refused.
    junk = junk.repeated(100);
    {
        // The inner scope closes the file, so all of it is written before the program starts.
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    const AppRun run = runApp(home.path(), {});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.stderrText.count("error while building the application: "), 1)
        << run.stderrText.constData();
    EXPECT_EQ(test::readFile(db), junk);
}
