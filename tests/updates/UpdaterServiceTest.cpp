/*
 * Runs the updater against a local HTTPS server and a throw-away installed copy in a temporary
 * folder. A typical case builds and signs a package, publishes it with a manifest, creates the
 * service with its flow on top, then checks and installs. The fixture holds the shared state: the
 * server's routes, the installed tree, and the records left by the launcher and exit handlers,
 * which stand where a real restart would happen. Routes have to be set before the check that reads
 * them, and an install needs the pending update found by that check. Failure cases compare the
 * logged cause as well as the state and the user's text, so that a case cannot pass by failing for
 * some other reason.
 */
#include "updates/UpdaterService.h"
#include "core/Clock.h"
#include "updates/UpdateFlow.h"

#include "UpdateTestKit.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace rz;
using namespace rz::test;

namespace {

// The flow's error texts are compared word for word with these three, so a change of wording there
// has to be made here too. A failed backup and a folder that cannot be replaced share the third
// text; the other failed downloads and installs give the second.
constexpr const char* checkFailed = "检查更新失败，请稍后重试。";
constexpr const char* installFailed = "安装更新失败，请稍后重试。";
constexpr const char* replaceFailed = "安装包已下载完成，但未能覆盖当前应用目录。请关闭应用后重新打开再试；"
                                      "如果系统弹出管理员授权，请点击允许。";

// Missing parent folders are created and an existing file is overwritten. A failed ASSERT leaves
// only this helper, not the test that called it. The file is closed on return, so a tool started
// next sees all the bytes.
void writeFile(const QString& path, const QByteArray& data, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    // The execute bits are added to the permissions the file already has. tar stores them in the
    // package, which is how the installed program can be checked for being executable.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                         QFileDevice::ExeOther);
}

// Every file under a folder with its contents: the installed copy must match it exactly after a failure.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    // Keys are paths relative to the folder, so two snapshots compare equal only when the same
    // files hold the same bytes.
    QMap<QString, QByteArray> files;
    // Without the Hidden flag a leftover dot file would go unnoticed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A file that was emptied or half written differs here even though its name is still
        // present.
        files[QDir(dir).relativeFilePath(path)] = readFile(path);
    }
    return files;
}

// One release server, one installed portable copy, one updater and the flow on top of it.
class UpdaterServiceTest : public ::testing::Test {
public:
    const TestTls& tls = updateTestTools().tls;
    const MinisignKeys* keys = &updateTestTools().keys;
    const MinisignKeys* otherKeys = &updateTestTools().otherKeys;

    // Members are built in the order they are declared: the server needs tls, and installDir asks
    // dir for its path, so both have to stay below what they use.
    TempDir dir;
    HttpsTestServer server{tls};
    // Time stands still, so a test can expect the exact lastCheckedAt.
    FixedClock clock{ms("2026-12-15T08:00:00.000Z")};
    // The copy is the only entry in its parent folder apps, so a staging or backup folder left
    // beside it shows up in a plain listing.
    QString installDir = dir.file(QStringLiteral("apps/Rororoz"));
    // Paths handed to the launcher are recorded here in order, and exits counts calls to the exit
    // handler. Both start empty for each test, since every test gets its own fixture.
    QStringList launched;
    int exits = 0;

    // The installed copy carries the same version that settings() reports as current, 0.1.64.
    void SetUp() override {
        writeFile(installDir + QStringLiteral("/bin/rororoz"), "old program", true);
        writeFile(installDir + QStringLiteral("/share/rororoz/version.txt"), "0.1.64");
    }

    // Gives a configuration that can update successfully; a test changes one field of its own copy
    // to provoke one outcome.
    UpdaterSettings settings() const {
        UpdaterSettings s;
        s.endpoint = server.url(QStringLiteral("/latest.json"));
        s.publicKey = keys->base64Line();
        s.currentVersion = QStringLiteral("0.1.64");
        // Has to equal the key under "platforms" in the manifest written by publish(), or the
        // check ends with no package for this platform.
        s.platformKey = QStringLiteral("linux-x86_64");
        s.installDir = installDir;
        // Relative to the install folder. Packages hold the same path below their top folder,
        // rororoz-<version>.
        s.programPath = QStringLiteral("bin/rororoz");
        // Generous, so that a slow machine never turns an answer into a time-out; the stalling server's
        // cases shorten the stall limit alone (stalledAfter).
        s.stallTimeoutMs = 20'000;
        s.manifestTimeoutMs = 30'000;
        s.packageTimeoutMs = 30'000;
        // Makes the client accept the test server's certificate, which the system's trust store
        // does not know.
        s.ssl = tls.clientConfiguration();
        return s;
    }

    // For a server that stops answering: the stall limit short enough to keep the test quick.
    static UpdaterSettings stalledAfter(UpdaterSettings s, TestRoute::Mode mode) {
        // Other modes keep the generous limit, so a truncated answer is reported as a closed
        // connection and not as a stall.
        if (mode == TestRoute::Mode::Stall)
            s.stallTimeoutMs = 800;
        return s;
    }

    // Both handlers hold a pointer to the fixture, so the service must not outlive it. The tests
    // keep the service in a local variable, which is gone before the fixture is destroyed.
    std::unique_ptr<UpdaterService> makeService(UpdaterSettings s) {
        auto service = std::make_unique<UpdaterService>(std::move(s));
        // Answers true without starting anything, so the updater goes on as if the new program
        // were running.
        service->setLauncher([this](const QString& program) {
            launched << program;
            return true;
        });
        // Counting in place of exiting keeps the test process alive to look at the result.
        service->setExitHandler([this](int) { ++exits; });
        return service;
    }

    // A real package made by tar: rororoz-<version>/bin/rororoz and its data.
    QByteArray makePackage(const QString& version) {
        const QString src = dir.file(QStringLiteral("src"));
        // The folder is shared by all calls within a test, so what an earlier package left there
        // is cleared first.
        QDir(src).removeRecursively();
        const QString top = src + QStringLiteral("/rororoz-") + version;
        writeFile(top + QStringLiteral("/bin/rororoz"), "new program " + version.toLatin1(), true);
        writeFile(top + QStringLiteral("/share/rororoz/version.txt"), version.toLatin1());
        const QString out = dir.file(QStringLiteral("package.tar.gz"));
        // With -C the archive's names begin at rororoz-<version> and hold nothing of the temporary
        // folder's own path.
        runTool(QStringLiteral("tar"), {QStringLiteral("-czf"), out, QStringLiteral("-C"), src,
                                        QStringLiteral("rororoz-") + version});
        return readFile(out);
    }
    // Signs exactly the bytes given, through one scratch file that is overwritten on each call.
    // Changing the package after this call makes the signature wrong, which the tampered case
    // relies on.
    QString signBytes(const QByteArray& bytes, const MinisignKeys& by, bool legacy = false) {
        const QString file = dir.file(QStringLiteral("to-sign.bin"));
        writeFile(file, bytes);
        return by.sign(file, legacy);
    }

    // Serves a manifest for `version` whose package is `package`, signed by `signature`.
    void publish(const QString& version, const QByteArray& package, const QString& signature,
                 TestRoute::Mode mode = TestRoute::Mode::Normal) {
        // The three values go into a single arg() call, which fills all places in one pass;
        // chained calls would also replace a "%1" that happened to occur inside an inserted value.
        const QByteArray manifest =
            QStringLiteral(R"({"version":"%1","notes":"新功能","pub_date":"2026-12-01T00:00:00Z",
                "platforms":{"linux-x86_64":{"url":"%2","signature":"%3"}}})")
                .arg(version, server.url(QStringLiteral("/rororoz.tar.gz")).toString(), signature)
                .toUtf8();
        // The manifest is always served normally; mode touches only the package, so a faulty
        // download still begins with a successful check.
        server.route(QStringLiteral("/latest.json"), {200, manifest});
        server.route(QStringLiteral("/rororoz.tar.gz"), {200, package, mode});
    }

    void check(UpdateFlow& flow) {
        flow.checkForUpdates(QStringLiteral("manual"));
        // The wait is longer than the 30 seconds the updater allows itself for a manifest, so its
        // own time-out ends a slow check before this one does.
        ASSERT_TRUE(waitUntil([&] { return !flow.isCheckingForUpdates(); }, 60'000));
    }
    void install(UpdateFlow& flow) {
        // Only for an install straight after a successful check. A retry after a failure starts
        // from another state and calls installUpdate() directly.
        ASSERT_EQ(flow.state().status, UpdateStatus::Available);
        flow.installUpdate();
        // Again longer than the updater's own limit, here 30 seconds for the package.
        ASSERT_TRUE(waitUntil([&] { return !flow.isInstallingUpdate(); }, 90'000));
    }
    // The install folder is as before and nothing is left beside it.
    void expectUntouched(const QMap<QString, QByteArray>& before) {
        EXPECT_EQ(snapshot(installDir), before);
        // Lists hidden entries too, since a working folder may begin with a dot.
        EXPECT_EQ(QDir(dir.file(QStringLiteral("apps")))
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("Rororoz")});
        EXPECT_TRUE(launched.isEmpty());
    }
};

// The whole path through the flow: check, backup hook, download, verification, replacement and
// launch of the new program.
TEST_F(UpdaterServiceTest, FindsDownloadsVerifiesInstallsAndRestarts) {
    const QByteArray package = makePackage(QStringLiteral("0.2.0"));
    publish(QStringLiteral("0.2.0"), package, signBytes(package, *keys));
    auto service = makeService(settings());
    int backups = 0;
    // Returning nullopt lets the install go on; a returned text stops it, as the backupFailed case
    // shows.
    service->setBeforeInstall([&]() -> std::optional<QString> {
        // Taken while the old version is still in place.
        EXPECT_EQ(readFile(installDir + QStringLiteral("/bin/rororoz")), "old program");
        ++backups;
        return std::nullopt;
    });
    UpdateFlow flow(service.get(), clock);
    // Connected before the check, so states of the check are collected too and have to be filtered
    // out below.
    std::vector<UpdateState> states;
    QObject::connect(&flow, &UpdateFlow::stateChanged, [&](const UpdateState& s) { states.push_back(s); });

    check(flow);
    const UpdateState& found = flow.state();
    EXPECT_EQ(found.status, UpdateStatus::Available);
    EXPECT_EQ(found.availableVersion, "0.2.0");
    EXPECT_EQ(found.notes, "新功能");
    EXPECT_EQ(flow.pendingUpdate()->date, "2026-12-01T00:00:00Z");
    EXPECT_TRUE(flow.isDialogVisible());

    install(flow);
    EXPECT_EQ(readFile(installDir + QStringLiteral("/bin/rororoz")), "new program 0.2.0");
    EXPECT_EQ(readFile(installDir + QStringLiteral("/share/rororoz/version.txt")), "0.2.0");
    // Shows that unpacking kept the execute bits; right contents alone would still leave a program
    // that cannot start.
    EXPECT_TRUE(QFileInfo(installDir + QStringLiteral("/bin/rororoz")).isExecutable());
    EXPECT_EQ(QDir(dir.file(QStringLiteral("apps")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Rororoz")});
    // The path launched is the one in the install folder, not one in a temporary place the package
    // was unpacked to.
    EXPECT_EQ(launched, QStringList{QDir(installDir).filePath(QStringLiteral("bin/rororoz"))});
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(flow.state().status, UpdateStatus::Installing); // the process ends here
    EXPECT_EQ(flow.state().downloadedBytes, package.size());
    EXPECT_EQ(flow.state().contentLength, package.size());
    // Follows from the two sizes above: downloaded and announced are equal, which gives 100%.
    EXPECT_EQ(flow.progressText(), "下载进度 100%");
    // Every state while installing is "installing", with the byte count rising.
    qint64 last = -1;
    // Starting from -1 lets a first count of 0 pass. Equal neighbours are allowed, a falling count
    // is not.
    for (const UpdateState& s : states) {
        if (s.status != UpdateStatus::Installing || !s.downloadedBytes)
            continue;
        EXPECT_GE(*s.downloadedBytes, last);
        last = *s.downloadedBytes;
    }
}

// Calls the service directly with the update found by the flow, so the raw events can be seen in
// place of the states the flow makes of them.
TEST_F(UpdaterServiceTest, EventsArriveInOrderAndLegacySignaturesAreAccepted) {
    const QByteArray package = makePackage(QStringLiteral("0.3.0"));
    // The second round installs over the copy already at 0.3.0. The update is still found, because
    // the current version comes from settings() and stays 0.1.64.
    for (const bool announced : {true, false}) {
        publish(QStringLiteral("0.3.0"), package, signBytes(package, *keys, /*legacy=*/true),
                announced ? TestRoute::Mode::Normal : TestRoute::Mode::NoLength);
        auto service = makeService(settings());
        UpdateFlow flow(service.get(), clock);
        check(flow);
        QStringList kinds;
        qint64 sum = 0;
        // -1 matches neither expected result, so a missing Started event fails the test even in
        // the round where no length is announced.
        std::optional<qint64> total = -1;
        bool done = false;
        std::optional<UpdateError> error;
        // The callbacks write to locals of this round, so the round must not end before done is
        // set.
        service->downloadAndInstall(
            *flow.pendingUpdate(),
            [&](const DownloadEvent& e) {
                kinds << (e.kind == DownloadEvent::Kind::Started    ? QStringLiteral("S")
                          : e.kind == DownloadEvent::Kind::Progress ? QStringLiteral("P")
                                                                    : QStringLiteral("F"));
                if (e.kind == DownloadEvent::Kind::Started)
                    total = e.contentLength;
                // Added for every kind of event, so the total is right only if Started and
                // Finished carry no bytes of their own.
                sum += e.chunkLength;
            },
            [&](std::optional<UpdateError> e) {
                error = e;
                done = true;
            });
        ASSERT_TRUE(waitUntil([&] { return done; }, 90'000));
        EXPECT_FALSE(error) << error->message.toStdString();
        const QString sequence = kinds.join(QString());
        // One start, at least one progress event and one finish, with nothing after it.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^SP+F$")).match(sequence).hasMatch())
            << sequence.toStdString();
        EXPECT_EQ(sum, package.size());
        // Without an announced length the total has to be absent; a 0 would be wrong.
        EXPECT_EQ(total, announced ? std::optional<qint64>(package.size()) : std::nullopt);
        EXPECT_EQ(readFile(installDir + QStringLiteral("/bin/rororoz")), "new program 0.3.0");
    }
}

TEST_F(UpdaterServiceTest, DownloadWithoutALengthShowsNoProgressText) {
    const QByteArray package = makePackage(QStringLiteral("0.2.0"));
    publish(QStringLiteral("0.2.0"), package, signBytes(package, *keys), TestRoute::Mode::NoLength);
    auto service = makeService(settings());
    UpdateFlow flow(service.get(), clock);
    bool anyText = false;
    // Looks at the text on every state change and remembers a single appearance, as a look at the
    // end alone would miss a text shown briefly.
    QObject::connect(&flow, &UpdateFlow::stateChanged, [&] { anyText = anyText || flow.progressText(); });
    check(flow);
    install(flow);
    EXPECT_FALSE(anyText);
    EXPECT_EQ(readFile(installDir + QStringLiteral("/bin/rororoz")), "new program 0.2.0");
}

TEST_F(UpdaterServiceTest, NoUpdateForEqualOrLowerVersions) {
    // Numbers are compared as numbers: 9 is below 64, though as text "0.1.9" sorts after "0.1.64".
    // A pre-release such as 0.1.64-rc.1 ranks below its release.
    for (const char* version : {"0.1.64", "0.1.9", "0.1.64-rc.1"}) {
        // Package and signature can be dummies, because no install follows.
        publish(QString::fromLatin1(version), "x", QStringLiteral("c2ln"));
        auto service = makeService(settings());
        UpdateFlow flow(service.get(), clock);
        check(flow);
        EXPECT_EQ(flow.state().status, UpdateStatus::UpToDate) << version;
        EXPECT_FALSE(flow.pendingUpdate());
        EXPECT_FALSE(flow.isDialogOpen());
    }
}

// Every failed check ends in the same state and text for the user; only the log tells the causes
// apart.
TEST_F(UpdaterServiceTest, FailedChecks) {
    struct Case {
        const char* name;
        TestRoute manifest;
        const char* cause; // what the updater logs
        // Switches the endpoint's scheme to http just before the service is made.
        bool plainHttp = false;
    };
    // A manifest that is fine in itself. Served with status 500, stalled, truncated or over http,
    // it leaves that circumstance as the only thing that can fail the check.
    const QByteArray valid =
        R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://127.0.0.1/p","signature":"c2ln"}}})";
    // The error page is 3 MiB (3 << 20) and the oversized manifest 2 MiB (2 << 20). The manifest
    // is all spaces, yet the log has to name its size and not its JSON.
    const Case cases[] = {
        {"notFound", {404, "no"}, "HTTP 404"},
        {"serverError", {500, valid}, "HTTP 500"},
        {"hugeErrorPage", {500, QByteArray(3 << 20, 'e')}, "oversized error page"},
        {"badJson", {200, "{\"version\": \"0.2.0\","}, "not valid JSON"},
        {"wrongTypes",
         {200, R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":1,"signature":[]}}})"},
         "\"url\""},
        {"platformMissing",
         {200, R"({"version":"0.2.0","platforms":{"darwin-aarch64":{"url":"https://h/p","signature":"s"}}})"},
         "no package for linux-x86_64"},
        {"tooLarge", {200, QByteArray(2 << 20, ' ')}, "larger than allowed"},
        {"stalled", {200, valid, TestRoute::Mode::Stall}, "stopped answering"},
        {"truncated", {200, valid, TestRoute::Mode::Truncate}, "Connection closed"},
        {"redirectToHttp",
         {302, "moved", TestRoute::Mode::Normal, "http://127.0.0.1:1/latest.json"},
         "not HTTPS"},
        {"httpEndpoint", {200, valid}, "Not an HTTPS address", true},
    };
    for (const Case& c : cases) {
        server.route(QStringLiteral("/latest.json"), c.manifest);
        UpdaterSettings s = stalledAfter(settings(), c.manifest.mode);
        if (c.plainHttp)
            s.endpoint.setScheme(QStringLiteral("http"));
        auto service = makeService(s);
        UpdateFlow flow(service.get(), clock);
        // Made anew for each case, so a cause logged by an earlier one cannot satisfy this one.
        LogCapture log;
        check(flow);
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.cause))) << c.name << ": " << log.text().toStdString();
        EXPECT_EQ(flow.state().status, UpdateStatus::Error) << c.name;
        EXPECT_EQ(flow.state().errorMessage, QString::fromUtf8(checkFailed)) << c.name;
        // A failed check counts as a check: the time is recorded all the same.
        EXPECT_EQ(flow.state().lastCheckedAt, "2026-12-15T08:00:00.000Z");
        EXPECT_FALSE(flow.pendingUpdate()) << c.name;
        EXPECT_FALSE(flow.isDialogOpen()) << c.name;
    }
    // Eleven cases, ten requests: each case but httpEndpoint asks exactly once, so a failed check
    // is not repeated by itself. The redirect to http leads to another port and would not be
    // counted here.
    EXPECT_EQ(server.hits(QStringLiteral("/latest.json")), int(std::size(cases)) - 1)
        << "no request over http";
}

TEST_F(UpdaterServiceTest, RetryAfterAFailedDownloadStartsAfreshAndInstalls) {
    const QByteArray package = makePackage(QStringLiteral("0.2.0"));
    publish(QStringLiteral("0.2.0"), package, signBytes(package, *keys), TestRoute::Mode::Truncate);
    auto service = makeService(settings());
    UpdateFlow flow(service.get(), clock);
    check(flow);
    // The truncated download fails, but the update found by the check stays pending, so the second
    // attempt needs no new check.
    flow.installUpdate();
    ASSERT_TRUE(waitUntil([&] { return !flow.isInstallingUpdate(); }, 90'000));
    EXPECT_EQ(flow.state().errorMessage, QString::fromUtf8(installFailed));

    // The same bytes served whole; the signature in the manifest published earlier still fits
    // them.
    server.route(QStringLiteral("/rororoz.tar.gz"), {200, package});
    flow.installUpdate();
    ASSERT_TRUE(waitUntil([&] { return !flow.isInstallingUpdate(); }, 90'000));
    // Equality shows that the count began again at zero: bytes kept from the truncated attempt
    // would push it above the package size.
    EXPECT_EQ(flow.state().downloadedBytes, package.size());
    EXPECT_EQ(readFile(installDir + QStringLiteral("/bin/rororoz")), "new program 0.2.0");
    // Only the successful attempt asked for an exit.
    EXPECT_EQ(exits, 1);
}

TEST_F(UpdaterServiceTest, ServerWithoutATrustedCertificateIsRefused) {
    const QByteArray package = makePackage(QStringLiteral("0.2.0"));
    publish(QStringLiteral("0.2.0"), package, signBytes(package, *keys));
    UpdaterSettings s = settings();
    s.ssl.reset(); // the system's trust store knows nothing of the test authority
    auto service = makeService(s);
    UpdateFlow flow(service.get(), clock);
    check(flow);
    EXPECT_EQ(flow.state().status, UpdateStatus::Error);
    // The TLS handshake fails before any HTTP request is sent, so the server has nothing to count.
    EXPECT_EQ(server.hits(QStringLiteral("/latest.json")), 0);
}

TEST_F(UpdaterServiceTest, ServerRedirectsWithinHttpsAreFollowed) {
    const QByteArray package = makePackage(QStringLiteral("0.2.0"));
    publish(QStringLiteral("0.2.0"), package, signBytes(package, *keys));
    // The target is a full HTTPS address on the same server; the FailedChecks case redirectToHttp
    // is the counterpart that is refused.
    server.route(QStringLiteral("/moved.json"), {301, "moved", TestRoute::Mode::Normal,
                                                 server.url(QStringLiteral("/latest.json")).toEncoded()});
    UpdaterSettings s = settings();
    s.endpoint = server.url(QStringLiteral("/moved.json"));
    auto service = makeService(s);
    UpdateFlow flow(service.get(), clock);
    check(flow);
    EXPECT_EQ(flow.state().status, UpdateStatus::Available);
}

// Each failed installation ends in "error" with its text and leaves the installed folder as it was.
struct FailedInstall {
    // What is done to the package or its signature before publishing. Good leaves both alone, so
    // the failure has to come from the transfer, the route or the backup.
    enum class Package {
        Good,
        Tampered,
        ForeignKey,
        EditedComment,
        SignatureNotBase64,
        ParentPath,
        AbsolutePath,
        NoProgram
    };
    // Becomes part of the test's name, where gtest accepts only letters, digits and underscores.
    const char* name;
    Package package;
    const char* cause; // what the updater logs: the failure happened for the reason meant
    // The cases are filled in by position, so a new field belongs at the end, and a case that sets
    // a late field has to spell out the ones before it, as backupFailed does.
    TestRoute::Mode mode = TestRoute::Mode::Normal;
    TestRoute packageRoute = TestRoute(0); // status 0: serve the package
    bool backupFails = false;
    const char* message = installFailed; // the classified text the user sees
};

class FailedInstallTest : public UpdaterServiceTest, public ::testing::WithParamInterface<FailedInstall> {
protected:
    // The order matters: hand-made archives replace the package before it is signed with the right
    // key, so they pass verification and fail at unpacking, while tampering comes after signing.
    void publishCase(const FailedInstall& c) {
        using P = FailedInstall::Package;
        QByteArray package = makePackage(QStringLiteral("0.2.0"));
        if (c.package == P::ParentPath || c.package == P::AbsolutePath || c.package == P::NoProgram) {
            TarGzWriter tar;
            // The two archives with bad paths do contain the program, so only the stray entry can
            // be the reason for refusing them.
            if (c.package != P::NoProgram)
                tar.file("rororoz-0.2.0/bin/rororoz", "new", 0755);
            // The parent path climbs two levels: the first ".." cancels rororoz-0.2.0, the second
            // leaves the folder the archive is unpacked into.
            tar.file(c.package == P::ParentPath     ? "rororoz-0.2.0/../../evil"
                     : c.package == P::AbsolutePath ? "/tmp/rororoz-evil-absolute"
                                                    : "rororoz-0.2.0/README",
                     "evil");
            package = tar.gzipped();
        }
        QString signature = signBytes(package, c.package == P::ForeignKey ? *otherKeys : *keys);
        // Flips one bit in the middle byte, so the size still agrees and only the signature check
        // can notice.
        if (c.package == P::Tampered)
            package[package.size() / 2] = char(package[package.size() / 2] ^ 1);
        // The signature of the package itself stays intact; what breaks is the one covering the
        // trusted comment. The words also occur inside "untrusted comment: ", so that line gets
        // the x as well, but no signature covers it.
        if (c.package == P::EditedComment) {
            QByteArray text = QByteArray::fromBase64(signature.toLatin1());
            text.replace("trusted comment: ", "trusted comment: x");
            signature = QString::fromLatin1(text.toBase64());
        }
        if (c.package == P::SignatureNotBase64)
            signature = QStringLiteral("***");
        publish(QStringLiteral("0.2.0"), package, signature, c.mode);
        // Has to come after publish(), whose route for the package it replaces. The manifest stays
        // valid, so the check still succeeds.
        if (c.packageRoute.status != 0)
            server.route(QStringLiteral("/rororoz.tar.gz"), c.packageRoute);
    }
};

TEST_P(FailedInstallTest, EndsInErrorAndLeavesTheInstallAlone) {
    const FailedInstall& c = GetParam();
    publishCase(c);
    const auto before = snapshot(installDir);
    auto service = makeService(stalledAfter(settings(), c.mode));
    if (c.backupFails)
        service->setBeforeInstall([] { return std::optional<QString>(QStringLiteral("disk full")); });
    UpdateFlow flow(service.get(), clock);
    check(flow);
    // Opened after the check, so only messages of the installation are searched for the cause.
    LogCapture log;
    install(flow);
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.cause))) << log.text().toStdString();
    EXPECT_EQ(flow.state().status, UpdateStatus::Error);
    EXPECT_EQ(flow.state().errorMessage, QString::fromUtf8(c.message));
    // The dialog stays open, so the user gets to see the error.
    EXPECT_TRUE(flow.isDialogVisible());
    expectUntouched(before);
    EXPECT_EQ(exits, 0);
}

using P = FailedInstall::Package;
using M = TestRoute::Mode;
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedInstallTest,
    ::testing::Values(
        FailedInstall{"tampered", P::Tampered, "does not match its contents"},
        FailedInstall{"otherKey", P::ForeignKey, "signed with another key"},
        FailedInstall{"editedTrustedComment", P::EditedComment, "trusted comment"},
        FailedInstall{"signatureNotBase64", P::SignatureNotBase64, "not Base64"},
        FailedInstall{"truncated", P::Good, "Connection closed", M::Truncate},
        // The client reads only what was announced, so the extra bytes make a package that fails its check.
        FailedInstall{"longerThanAnnounced", P::Good, "does not match its contents", M::Longer},
        FailedInstall{"stalled", P::Good, "stopped answering", M::Stall},
        FailedInstall{"notFound", P::Good, "HTTP 404", M::Normal, TestRoute(404, "gone")},
        FailedInstall{"redirectToHttp", P::Good, "not HTTPS", M::Normal,
                      TestRoute(302, "", M::Normal, "http://127.0.0.1:1/rororoz.tar.gz")},
        FailedInstall{"parentPathInArchive", P::ParentPath, "leaving its folder"},
        FailedInstall{"absolutePathInArchive", P::AbsolutePath, "absolute path"},
        FailedInstall{"programMissing", P::NoProgram, "does not contain the program"},
        FailedInstall{"backupFailed", P::Good, "could not be backed up before updating: disk full", M::Normal,
                      TestRoute(0), true, replaceFailed}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that cannot be replaced: its parent is read-only to us (immutable when we are root).
TEST_F(UpdaterServiceTest, FolderThatCannotBeReplaced) {
    const QByteArray package = makePackage(QStringLiteral("0.2.0"));
    publish(QStringLiteral("0.2.0"), package, signBytes(package, *keys));
    const QString apps = dir.file(QStringLiteral("apps"));
    const auto before = snapshot(installDir);
    // Permission bits do not stop root, so as root the folder is made immutable with chattr, which
    // not every file system supports.
    const bool root = ::geteuid() == 0;
    if (root) {
        QProcess chattr;
        chattr.start(QStringLiteral("chattr"), {QStringLiteral("+i"), apps});
        if (!chattr.waitForFinished(5000) || chattr.exitCode() != 0)
            GTEST_SKIP() << "cannot make a folder read-only for root here";
    } else {
        // Without write permission on apps no entry in it can be created, renamed or removed,
        // while the installed folder below stays writable.
        QFile::setPermissions(apps, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const auto undo = [&] {
        if (root)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), apps});
        else
            QFile::setPermissions(apps,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // Restores the folder if the body is left early; otherwise the temporary folder could not be
    // cleaned up.
    auto restore = qScopeGuard(undo);

    auto service = makeService(settings());
    UpdateFlow flow(service.get(), clock);
    check(flow);
    install(flow);
    EXPECT_EQ(flow.state().status, UpdateStatus::Error);
    EXPECT_EQ(flow.state().errorMessage, QString::fromUtf8(replaceFailed));
    undo();
    // undo() has just run, so the guard must not run it a second time.
    restore.dismiss();
    expectUntouched(before);
}

// Without an endpoint, without a usable key, or in a copy that cannot replace itself (a build tree, a
// system install) nothing is checked at start and a manual check ends "unsupported".
TEST_F(UpdaterServiceTest, CopiesThatCannotUpdateThemselvesAreUnsupported) {
    const std::pair<const char*, std::function<void(UpdaterSettings&)>> cases[] = {
        {"no endpoint", [](UpdaterSettings& s) { s.endpoint = QUrl(); }},
        {"key not decodable", [](UpdaterSettings& s) { s.publicKey = "AAAA"; }},
        {"not a portable bundle", [](UpdaterSettings& s) { s.installDir.clear(); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        UpdaterSettings s = settings();
        // Each change is applied to a fresh copy of working settings, so it alone makes the copy
        // unsupported.
        change(s);
        auto service = makeService(s);
        EXPECT_FALSE(service->supported());
        UpdateFlow flow(service.get(), clock);
        // The check at start gives up silently and leaves the state Idle; only a check the user
        // asked for reports the problem.
        flow.runStartupCheck();
        EXPECT_EQ(flow.state().status, UpdateStatus::Idle);
        flow.checkForUpdates(QStringLiteral("manual"));
        // Read without waiting: the answer is there as soon as checkForUpdates() returns, since no
        // request is needed.
        EXPECT_EQ(flow.state().status, UpdateStatus::Unsupported);
        EXPECT_EQ(flow.state().errorMessage, QStringLiteral("当前环境不支持自动升级，请使用桌面版应用。"));
        EXPECT_FALSE(flow.isDialogVisible());
    }
    // Holds over all three cases, including the two whose endpoint is valid.
    EXPECT_EQ(server.hits(QStringLiteral("/latest.json")), 0);
}

} // namespace
