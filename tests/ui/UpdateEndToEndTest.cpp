/*
 * Takes a self-update through the whole program: publish() packs and serves a release,
 * findFromSettings() lets the window find it, and a click downloads it, checks its signature and
 * puts it into a temporary install folder. One test ends with the new program in place and a
 * restart asked for, the other with a wrong signature and the old program untouched. A release has
 * to be published before the window opens, because the start-up check already asks for it. The
 * updater sits in the fixture's context and must be there before the window and outlast it.
 */
#include "MainWindowFixture.h"

#include "UpdateTestKit.h"
#include "support/TestSupport.h"
#include "updates/UpdateFlow.h"
#include "updates/UpdaterService.h"

#include <QDir>
#include <QFile>

namespace rz::test {
namespace {

// Creates missing folders on the way. A failed ASSERT leaves just this helper, not the calling
// test, so a later check would fail as well.
void writeFile(const QString& path, const QByteArray& data, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// The settings page over a real updater: a portable copy in a temporary folder, a release on the loopback
// HTTPS server signed with a real minisign key, and a launcher that only records the restart.
class UpdateEndToEndTest : public MainWindowFixture {
protected:
    // The order of these members matters: the server is built from tools.tls and the install path
    // from dir, and at the end the service is destroyed before both.
    const UpdateTestTools& tools = updateTestTools();
    TempDir dir;
    HttpsTestServer server{tools.tls};
    QString installDir = dir.file(QStringLiteral("apps/Rororoz"));
    QStringList launched;
    std::unique_ptr<UpdaterService> service;

    void SetUp() override {
        writeFile(installDir + QStringLiteral("/bin/rororoz"), "old program", true);
        writeFile(installDir + QStringLiteral("/share/rororoz/version.txt"), "0.1.64");
        UpdaterSettings s;
        s.endpoint = server.url(QStringLiteral("/latest.json"));
        // The updater accepts signatures made with this key pair; publish() with another signer
        // therefore yields a package that is refused.
        s.publicKey = tools.keys.base64Line();
        s.currentVersion = QStringLiteral("0.1.64");
        s.platformKey = QStringLiteral("linux-x86_64");
        s.installDir = installDir;
        s.programPath = QStringLiteral("bin/rororoz");
        s.ssl = tools.tls.clientConfiguration();
        service = std::make_unique<UpdaterService>(s);
        // Records the program and reports success, so the flow goes on as if the new copy had
        // started.
        service->setLauncher([this](const QString& program) {
            launched << program;
            return true;
        });
        // Does nothing, so a requested exit leaves the test process running.
        service->setExitHandler([](int) {});
        // The context gets a plain pointer; the service stays owned by this fixture.
        env.context->updater = service.get();
    }
    // Members of this class are destroyed before those of the base class, so without this the
    // window would outlive the updater it uses.
    void TearDown() override { window.reset(); }

    // Publishes 0.2.0 as a real package, signed by `signer`.
    void publish(const MinisignKeys& signer) {
        const QString src = dir.file(QStringLiteral("src"));
        const QString top = src + QStringLiteral("/rororoz-0.2.0");
        writeFile(top + QStringLiteral("/bin/rororoz"), "new program 0.2.0", true);
        writeFile(top + QStringLiteral("/share/rororoz/version.txt"), "0.2.0");
        const QString package = dir.file(QStringLiteral("package.tar.gz"));
        // With -C the paths in the archive start at rororoz-0.2.0, a single top folder, and not at
        // the temporary directory.
        runTool(QStringLiteral("tar"), {QStringLiteral("-czf"), package, QStringLiteral("-C"), src,
                                        QStringLiteral("rororoz-0.2.0")});
        // The signature covers the finished archive, so the manifest can be made just after tar
        // has run. Passing both values to one arg() call keeps a percent sign in the first from
        // being taken for a placeholder.
        const QByteArray manifest =
            QStringLiteral(R"({"version":"0.2.0","notes":"新功能","pub_date":"2026-12-01T00:00:00Z",
                "platforms":{"linux-x86_64":{"url":"%1","signature":"%2"}}})")
                .arg(server.url(QStringLiteral("/rororoz.tar.gz")).toString(), signer.sign(package))
                .toUtf8();
        server.route(QStringLiteral("/latest.json"), {200, manifest});
        server.route(QStringLiteral("/rororoz.tar.gz"), {200, readFile(package)});
    }

    // Opens the window (its start-up check finds the release), sets the dialog aside and finds the
    // release again from the settings page.
    void findFromSettings() {
        openWindow();
        ASSERT_TRUE(waitFor([&] { return dialog("updateDialog"); }));
        click("updateLater");
        click("rail-settings");
        ASSERT_TRUE(waitFor([&] { return find<QAbstractButton>("checkUpdates") != nullptr; }));
        click("checkUpdates");
        ASSERT_TRUE(waitFor([&] { return dialog("updateDialog"); }));
        EXPECT_EQ(text("updateTitle"), QStringLiteral("发现新版本 v0.2.0"));
        EXPECT_EQ(text("updateNotes"), QStringLiteral("新功能"));
        // One request from the start-up check and one from the button, so the second dialog does
        // not rest on the first answer.
        EXPECT_EQ(server.hits(QStringLiteral("/latest.json")), 2);
    }
    bool idle() const { return !window->updateFlow().isInstallingUpdate(); }
};

TEST_F(UpdateEndToEndTest, InstallsFromTheDialogAndAsksForTheRestart) {
    publish(tools.keys);
    findFromSettings();
    click("updateNow");
    EXPECT_EQ(find<QAbstractButton>("updateNow")->text(), QStringLiteral("正在下载安装..."));
    // Waits up to 20 s, as a real download, check and unpacking lie between the click and the
    // launch.
    ASSERT_TRUE(snapshots::SnapshotEnv::waitUntil([&] { return !launched.isEmpty(); }, 20'000));
    EXPECT_EQ(launched, QStringList{QDir(installDir).filePath(QStringLiteral("bin/rororoz"))});
    EXPECT_EQ(readFile(installDir + QStringLiteral("/bin/rororoz")), "new program 0.2.0");
    EXPECT_EQ(text("updateProgress"), QStringLiteral("下载进度 100%"));
    EXPECT_TRUE(text("updateError").isEmpty());
}

TEST_F(UpdateEndToEndTest, AFailedInstallLeavesTheDialogOpenToRetry) {
    publish(tools.otherKeys); // a stranger's signature: refused after the whole download
    findFromSettings();
    click("updateNow");
    // A refused package launches nothing, so the end of the install is the thing to wait for.
    ASSERT_TRUE(snapshots::SnapshotEnv::waitUntil([&] { return idle(); }, 20'000));
    ASSERT_TRUE(waitFor([&] { return find<QAbstractButton>("updateNow")->isEnabled(); }));
    EXPECT_TRUE(dialog("updateDialog"));
    EXPECT_EQ(text("updateError"), QStringLiteral("安装更新失败，请稍后重试。"));
    EXPECT_TRUE(find<QAbstractButton>("updateLater")->isEnabled());
    EXPECT_EQ(find<QAbstractButton>("updateNow")->text(), QStringLiteral("立即更新"));
    EXPECT_EQ(readFile(installDir + QStringLiteral("/bin/rororoz")), "old program");
    EXPECT_TRUE(launched.isEmpty());
}

} // namespace
} // namespace rz::test
