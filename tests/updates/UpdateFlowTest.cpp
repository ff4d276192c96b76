/*
 * Tests how update checks and installs change the state of UpdateFlow, with no window, network or
 * waiting. A test calls checkForUpdates or installUpdate and then plays the updater by hand:
 * answer() ends a check, while started, chunk, finished and complete carry an install along, so
 * the state can be read between the steps. The counters of the fake updater show which requests
 * got through. The plain TEST cases call the functions that choose the failure and progress texts
 * directly, and the last test reads such texts in English.
 */
#include "updates/UpdateFlow.h"
#include "core/Clock.h"
#include "core/Instant.h"

#include "support/FakeUpdater.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

using test::FakeUpdater;

// Passing std::nullopt gives a release without notes, which is different from one with empty
// notes.
ReleaseInfo release(std::optional<QString> notes = QStringLiteral("修复若干问题")) {
    ReleaseInfo r;
    r.currentVersion = QStringLiteral("0.1.64");
    r.version = QStringLiteral("0.2.0");
    r.date = QStringLiteral("2026-12-01T00:00:00Z");
    r.notes = std::move(notes);
    r.url = QUrl(QStringLiteral("https://example.invalid/p.tar.gz"));
    return r;
}

class UpdateFlowTest : public ::testing::Test {
protected:
    // The flow is handed the updater's address and the clock, so both are declared first: they are
    // built before it and destroyed after it.
    FakeUpdater updater;
    FixedClock clock{test::ms("2026-12-15T08:00:00.000Z")};
    UpdateFlow flow{&updater, clock};

    // A flow holding a found release, with the dialog open.
    void findRelease(std::optional<QString> notes = QStringLiteral("修复若干问题")) {
        // The check stays open until answer() is called, which is what lets other tests look at
        // the state in between.
        flow.checkForUpdates(QStringLiteral("manual"));
        updater.answer(release(std::move(notes)));
    }
    // Leaves the flow installing before the updater has reported a length or a byte.
    void startInstall() {
        findRelease();
        flow.installUpdate();
    }
};

TEST_F(UpdateFlowTest, StartsIdleWithTheRunningVersion) {
    const UpdateState& s = flow.state();
    EXPECT_EQ(updateStatusText(s.status), "idle");
    EXPECT_EQ(s.currentVersion, "0.1.64");
    // These are optionals, so the test asks whether a value is there at all; a byte count of 0
    // would already count as set.
    EXPECT_FALSE(s.availableVersion || s.notes || s.errorMessage || s.lastCheckedAt || s.downloadedBytes ||
                 s.contentLength);
}

TEST_F(UpdateFlowTest, CheckFindingAReleaseOpensTheDialogAndStampsTheStartTime) {
    int stateSignals = 0;
    QObject::connect(&flow, &UpdateFlow::stateChanged, [&] { ++stateSignals; });
    flow.checkForUpdates(QStringLiteral("startup"));
    EXPECT_EQ(flow.state().status, UpdateStatus::Checking);
    EXPECT_TRUE(flow.isCheckingForUpdates());
    clock.advanceMs(5000); // the answer comes later; the record keeps the start
    updater.answer(release());

    const UpdateState& s = flow.state();
    EXPECT_EQ(s.status, UpdateStatus::Available);
    EXPECT_EQ(s.currentVersion, "0.1.64");
    EXPECT_EQ(s.availableVersion, "0.2.0");
    EXPECT_EQ(s.notes, "修复若干问题");
    EXPECT_EQ(s.lastCheckedAt, "2026-12-15T08:00:00.000Z");
    EXPECT_FALSE(s.errorMessage || s.downloadedBytes || s.contentLength);
    EXPECT_TRUE(flow.pendingUpdate().has_value());
    EXPECT_TRUE(flow.isDialogVisible());
    EXPECT_FALSE(flow.isCheckingForUpdates());
    // One signal for the start of the check and one for the answer; the several fields that the
    // answer fills do not signal one by one.
    EXPECT_EQ(stateSignals, 2);
}

TEST_F(UpdateFlowTest, CheckOutcomesWithoutARelease) {
    findRelease();
    flow.closeDialog();

    flow.checkForUpdates(QStringLiteral("manual"));
    // While checking the old fields stay, only the error goes.
    EXPECT_EQ(flow.state().availableVersion, "0.2.0");
    // No release and no error: the check worked and there is nothing newer. The version and the
    // pending release found before are cleared with it.
    updater.answer(std::nullopt);
    EXPECT_EQ(flow.state().status, UpdateStatus::UpToDate);
    EXPECT_FALSE(flow.state().availableVersion);
    EXPECT_FALSE(flow.pendingUpdate());

    flow.checkForUpdates(QStringLiteral("manual"));
    // An error beside the missing release turns the same answer into a failed check.
    updater.answer(std::nullopt, UpdateError{UpdateError::Kind::Network, QStringLiteral("HTTP 500")});
    EXPECT_EQ(flow.state().status, UpdateStatus::Error);
    // The updater's diagnostic text never reaches the user.
    EXPECT_EQ(flow.state().errorMessage, "检查更新失败，请稍后重试。");
    EXPECT_FALSE(flow.pendingUpdate());
    EXPECT_FALSE(flow.isDialogOpen());
}

TEST_F(UpdateFlowTest, GuardKeepsASecondCheckFromStarting) {
    flow.checkForUpdates(QStringLiteral("startup"));
    flow.checkForUpdates(QStringLiteral("manual"));
    // The second call is dropped while the first is unanswered. The answer lifts the guard, and
    // the next call reaches the updater again.
    EXPECT_EQ(updater.checks, 1);
    updater.answer(std::nullopt);
    flow.checkForUpdates(QStringLiteral("manual"));
    EXPECT_EQ(updater.checks, 2);
}

TEST_F(UpdateFlowTest, MiniWindowNeverChecks) {
    // The third argument tells the flow which window it serves. For "mini" a check returns without
    // touching the updater, and the state stays idle instead of turning into an error.
    UpdateFlow mini(&updater, clock, QStringLiteral("mini"));
    mini.checkForUpdates(QStringLiteral("manual"));
    EXPECT_EQ(updater.checks, 0);
    EXPECT_EQ(mini.state().status, UpdateStatus::Idle);
}

TEST_F(UpdateFlowTest, ManualCheckReopensAClosedDialog) {
    findRelease();
    flow.closeDialog();
    EXPECT_FALSE(flow.isDialogVisible());
    // The same version as before: a release the user has set aside is offered again when it is
    // found again.
    findRelease();
    EXPECT_TRUE(flow.isDialogVisible());
}

TEST_F(UpdateFlowTest, FailedCheckHidesAnOpenDialog) {
    findRelease();
    flow.checkForUpdates(QStringLiteral("manual"));
    updater.answer(std::nullopt, UpdateError{});
    // Open and visible are two things. The dialog was not closed, so the open flag stays, but
    // after a failed check no release is pending that it could show.
    EXPECT_TRUE(flow.isDialogOpen());
    EXPECT_FALSE(flow.isDialogVisible());
}

TEST_F(UpdateFlowTest, BuildWithoutSelfUpdateIsUnsupportedWithTheCheckTimeAndNoDialog) {
    // The two ways of having no self-update: no updater at all, and one that reports itself as
    // unsupported. Both have to give the same result.
    for (Updater* backend : {static_cast<Updater*>(nullptr), static_cast<Updater*>(&updater)}) {
        updater.isSupported = false;
        UpdateFlow f(backend, clock);
        // Set explicitly, as it decides which text an unsupported check gives; the next test
        // covers the other value.
        f.setPackageManaged(false);
        f.runStartupCheck();
        EXPECT_EQ(f.state().status, UpdateStatus::Idle) << "no start-up check without self-update";
        f.checkForUpdates(QStringLiteral("manual"));
        const UpdateState& s = f.state();
        EXPECT_EQ(updateStatusText(s.status), "unsupported");
        // Holds for the null backend too, so the running version cannot depend on an updater being
        // there.
        EXPECT_EQ(s.currentVersion, "0.1.64");
        EXPECT_EQ(s.errorMessage, "当前环境不支持自动升级，请使用桌面版应用。");
        EXPECT_EQ(s.lastCheckedAt, "2026-12-15T08:00:00.000Z");
        EXPECT_FALSE(f.isDialogOpen());
        EXPECT_FALSE(f.isCheckingForUpdates());
    }
    EXPECT_EQ(updater.checks, 0);
}

// A copy that a system package manager installed cannot update itself either, and says where updates
// come from instead.
TEST_F(UpdateFlowTest, PackageManagedBuildNamesThePackageManagerWhenUnsupported) {
    updater.isSupported = false;
    UpdateFlow f(&updater, clock);
    f.setPackageManaged(true);
    f.checkForUpdates(QStringLiteral("manual"));
    EXPECT_EQ(updateStatusText(f.state().status), "unsupported");
    EXPECT_EQ(f.state().errorMessage, "此版本由系统软件包管理，请通过软件包管理器更新。");
    EXPECT_FALSE(f.isDialogOpen());
}

TEST_F(UpdateFlowTest, StartupCheckRunsOnce) {
    flow.runStartupCheck();
    // The first check is answered before the second call, so it is not the guard against parallel
    // checks that stops it.
    updater.answer(std::nullopt);
    flow.runStartupCheck();
    EXPECT_EQ(updater.checks, 1);
}

TEST_F(UpdateFlowTest, InstallFollowsTheDownloadAndRestarts) {
    findRelease();
    flow.checkForUpdates(QStringLiteral("manual")); // a later check without notes keeps no stale notes
    updater.answer(release(std::nullopt));
    flow.installUpdate();
    flow.installUpdate(); // ignored while installing
    EXPECT_EQ(updater.installs, 1);
    EXPECT_TRUE(flow.isInstallingUpdate());
    EXPECT_EQ(flow.state().status, UpdateStatus::Installing);
    EXPECT_EQ(flow.state().availableVersion, "0.2.0");
    EXPECT_FALSE(flow.state().notes);
    EXPECT_FALSE(flow.progressText());

    updater.started(1000);
    // The start of the download sets the count to 0, which is a value and no longer empty; the
    // progress text still waits for a first byte.
    EXPECT_EQ(flow.state().downloadedBytes, 0);
    EXPECT_EQ(flow.state().contentLength, 1000);
    EXPECT_FALSE(flow.progressText()) << "nothing shown before the first byte";
    updater.chunk(5);
    EXPECT_EQ(flow.progressText(), "下载进度 1%"); // 0.5 % rounds half up
    // chunk() reports the size of a piece, not the total: 5 + 600 = 605 bytes, and 60.5 % is
    // rounded up to 61.
    updater.chunk(600);
    EXPECT_EQ(flow.state().downloadedBytes, 605);
    EXPECT_EQ(flow.progressText(), "下载进度 61%");
    updater.chunk(395);
    updater.finished();
    EXPECT_EQ(flow.progressText(), "下载进度 100%");
    // The end of the download is not the end of the install: the status stays until complete()
    // reports the result.
    EXPECT_EQ(flow.state().status, UpdateStatus::Installing);

    updater.complete();
    EXPECT_EQ(updater.restarts, 1);
    EXPECT_FALSE(flow.isInstallingUpdate());
}

TEST_F(UpdateFlowTest, DownloadWithoutALengthShowsNoProgress) {
    startInstall();
    updater.started(std::nullopt);
    for (int i = 0; i < 3; ++i) {
        updater.chunk(4096);
        EXPECT_FALSE(flow.progressText());
    }
    // The bytes are counted even though no percentage can be made of them: 3 × 4096 = 12288.
    EXPECT_EQ(flow.state().downloadedBytes, 3 * 4096);
}

TEST_F(UpdateFlowTest, ProgressPastTheAnnouncedLengthShowsAHundred) {
    startInstall();
    updater.started(100);
    // 150 of 100 bytes would be 150 %; the text is capped.
    updater.chunk(150);
    EXPECT_EQ(flow.progressText(), "下载进度 100%");
}

TEST_F(UpdateFlowTest, FailedRestartAsksForAManualRestart) {
    // Has to be set before complete(), which makes the flow ask for the restart. The install
    // itself succeeded, so the text asks for a manual restart and not for another try.
    updater.restartFailure = QStringLiteral("cannot start");
    startInstall();
    updater.started(10);
    updater.chunk(10);
    updater.finished();
    updater.complete();
    EXPECT_EQ(flow.state().status, UpdateStatus::Error);
    EXPECT_EQ(flow.state().errorMessage, "更新已下载完成，请手动重启应用完成安装。");
    EXPECT_EQ(QString::fromUtf8(ManualRestartRequiredError::name), "ManualRestartRequiredError");
}

// How far the download got, and what the updater said, decide the text.
struct InstallFailureCase {
    // Becomes the last part of the test's name, so it may hold just letters, digits and
    // underscores.
    const char* name;
    // Empty when the server announces no length; the flow then cannot tell from the byte count
    // whether the download was complete.
    std::optional<qint64> length;
    qint64 downloaded;
    UpdateError error;
    const char* expected;
};

class InstallFailureTest : public UpdateFlowTest, public ::testing::WithParamInterface<InstallFailureCase> {};

TEST_P(InstallFailureTest, ClassifiesAndAllowsARetry) {
    const InstallFailureCase& c = GetParam();
    startInstall();
    updater.started(c.length);
    updater.chunk(c.downloaded);
    updater.complete(c.error);
    EXPECT_EQ(flow.state().status, UpdateStatus::Error);
    EXPECT_EQ(flow.state().errorMessage, QString::fromUtf8(c.expected));
    EXPECT_FALSE(flow.isInstallingUpdate());
    // The release found by the check outlives the failure, so installUpdate() can be called again
    // without a new check.
    EXPECT_TRUE(flow.pendingUpdate()) << "kept for a retry";
    EXPECT_TRUE(flow.isDialogVisible());

    // A retry starts afresh: the running total begins at zero again.
    flow.installUpdate();
    EXPECT_EQ(updater.installs, 2);
    EXPECT_EQ(flow.state().status, UpdateStatus::Installing);
    EXPECT_FALSE(flow.state().errorMessage);
    updater.started(c.length);
    updater.chunk(1);
    // 1 and not, say, 100 + 1: the bytes of the failed attempt are not carried over.
    EXPECT_EQ(flow.state().downloadedBytes, 1);
}

TEST_F(UpdateFlowTest, RetryForgetsTheEarlierAttemptsBytes) {
    startInstall();
    updater.started(100);
    updater.chunk(100);
    // The percentage of the failed attempt stays in sight until the retry begins.
    updater.complete(UpdateError{UpdateError::Kind::Other, "x"});
    ASSERT_EQ(flow.progressText(), QStringLiteral("下载进度 100%"));

    // The retry shows no stale percentage, and failing before any byte (a 503) is not "downloaded".
    flow.installUpdate();
    EXPECT_FALSE(flow.progressText());
    EXPECT_FALSE(flow.state().downloadedBytes);
    EXPECT_FALSE(flow.state().contentLength);
    // Fails before started(). Had the 100 of 100 bytes been kept, this would pass for a complete
    // download and give the text about replacing the folder.
    updater.complete(UpdateError{UpdateError::Kind::Network, "HTTP 503"});
    EXPECT_EQ(flow.state().errorMessage, QStringLiteral("安装更新失败，请稍后重试。"));
}

constexpr const char* installFailed = "安装更新失败，请稍后重试。";
constexpr const char* replaceFailed = "安装包已下载完成，但未能覆盖当前应用目录。请关闭应用后重新打开再试；"
                                      "如果系统弹出管理员授权，请点击允许。";

// The first cases differ in the byte count: 100 of 100 blames the replacement, while 99 of 100 or
// an unknown length gives the plain failure. The kind can override the count: a Replace error with
// "Permission denied" blames the folder without a known length, and a Rejected one gives the plain
// text even after a full download.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallFailureTest,
    ::testing::Values(
        InstallFailureCase{"AfterTheWholeDownload", 100, 100, {UpdateError::Kind::Other, "x"}, replaceFailed},
        InstallFailureCase{"BeforeTheEnd", 100, 99, {UpdateError::Kind::Network, "closed"}, installFailed},
        InstallFailureCase{
            "WithoutALength", std::nullopt, 100, {UpdateError::Kind::Other, "x"}, installFailed},
        InstallFailureCase{
            "FolderNotReplaceable",
            std::nullopt,
            100,
            {UpdateError::Kind::Replace, "Failed to move the new app into place: Permission denied"},
            replaceFailed},
        // A refused package replaced nothing, however complete its download.
        InstallFailureCase{
            "PackageRejected", 100, 100, {UpdateError::Kind::Rejected, "bad signature"}, installFailed},
        // Only a failed swap's text is read; another failure's words do not count.
        InstallFailureCase{"OtherTextMentioningPermission",
                           100,
                           10,
                           {UpdateError::Kind::Network, "permission denied"},
                           installFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateClassification, OwnErrorsAndManualRestart) {
    using K = InstallFailure::Kind;
    // An own message is shown as it is, without the outer spaces, although just 5 of 100 bytes had
    // arrived.
    EXPECT_EQ(classifyInstallFailure({K::Own, QStringLiteral("  磁盘已满  ")}, 5, 100), "磁盘已满");
    // An own message that speaks of denied permission is replaced by the text about the folder,
    // whatever the byte counts are.
    EXPECT_EQ(classifyInstallFailure({K::Own, QStringLiteral("Permission denied by policy")}, 0, 0),
              QString::fromUtf8(replaceFailed));
    // Nothing is left of this message after trimming, so the byte counts decide again: 100 of 100
    // means downloaded but not replaced.
    EXPECT_EQ(classifyInstallFailure({K::Own, QStringLiteral("   ")}, 100, 100),
              QString::fromUtf8(replaceFailed));
    EXPECT_EQ(classifyInstallFailure({K::ManualRestart, ManualRestartRequiredError().message()}, 0, 0),
              "更新已下载完成，请手动重启应用完成安装。");
    // A manual restart keeps the text it came with; the standard sentence above is just what the
    // error itself supplies.
    EXPECT_EQ(classifyInstallFailure({K::ManualRestart, QStringLiteral("请重启")}, 0, 0), "请重启");
}

TEST(UpdateProgressText, RoundsHalfUpAndCaps) {
    // d is the number of bytes so far, l the announced length. A missing, zero or negative length
    // gives no text, so nothing is divided by it. 1 of 200 is 0.5 % and becomes 1, 1 of 201 is
    // just below and becomes 0, and 397 of 400 is 99.25 % and becomes 99. The shifted sizes are
    // far beyond 32 bits and must still give 75.
    struct Case {
        std::optional<qint64> d, l;
        const char* expected; // nullptr: none
    } cases[] = {
        {std::nullopt, 100, nullptr},
        {0, 100, nullptr},
        {10, std::nullopt, nullptr},
        {10, 0, nullptr},
        {10, -5, nullptr},
        {1, 200, "下载进度 1%"},
        {1, 201, "下载进度 0%"},
        {199, 200, "下载进度 100%"},
        {397, 400, "下载进度 99%"},
        {500, 100, "下载进度 100%"},
        {qint64(3) << 40, qint64(4) << 40, "下载进度 75%"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> text = updateProgressText(c.d, c.l);
        if (c.expected)
            EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.d.value_or(-1) << "/" << c.l.value_or(-1);
        else
            EXPECT_FALSE(text) << c.d.value_or(-1) << "/" << c.l.value_or(-1);
    }
}

// With the English translation the flow's texts for the user are English where they are made; the
// status words stay as they are.
TEST_F(UpdateFlowTest, TextsForTheUserInEnglish) {
    // A named object, so that the translation stays in place until the end of the test.
    const test::EnglishInterface english;
    // Fatal: without the translation each comparison below would fail for the same reason.
    ASSERT_TRUE(english.loaded());
    flow.checkForUpdates(QStringLiteral("manual"));
    updater.answer(std::nullopt, UpdateError{UpdateError::Kind::Network, QStringLiteral("offline")});
    EXPECT_EQ(updateStatusText(flow.state().status), "error");
    EXPECT_EQ(flow.state().errorMessage, "Couldn't check for updates. Please try again later.");

    using K = InstallFailure::Kind;
    // A Shell failure brings no text of its own, so the byte counts choose: 5 of 100 gives the
    // plain failure, 100 of 100 the text about a finished download.
    EXPECT_EQ(classifyInstallFailure({K::Shell, QString()}, 5, 100),
              "Couldn't install the update. Please try again later.");
    EXPECT_TRUE(
        classifyInstallFailure({K::Shell, QString()}, 100, 100).startsWith("The update is downloaded but"));
    EXPECT_EQ(ManualRestartRequiredError().message(),
              "The update is downloaded. Restart the app to finish installing it.");
    EXPECT_EQ(updateProgressText(397, 400), "Downloaded 99%");
    UpdateFlow unsupported(nullptr, clock);
    unsupported.setPackageManaged(true);
    unsupported.checkForUpdates(QStringLiteral("manual"));
    EXPECT_EQ(unsupported.state().errorMessage,
              "This copy is managed by your system's package manager. Please update it there.");
}

} // namespace
