/*
 * Tests the settings page from two sides: static SettingsController functions are called with
 * plain values, and a real window is driven by clicks and keys on widgets found by object name. A
 * window test prepares the store and the updater first, opens the page with openSettings, acts on
 * a widget and then waits, since loads and saves come back through the event loop. What the page
 * shows and what the store holds are checked apart, because a new value is shown before it is
 * saved and a duration stays shown even when its save fails.
 */
#include "MainWindowFixture.h"

#include "core/AppPaths.h"
#include "persistence/UserSettings.h"
#include "ui/settings/DurationDialog.h"
#include "ui/settings/SettingsController.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsWidgets.h"
#include "updates/UpdateFlow.h"

#include "support/FakeUpdater.h"

namespace rz::test {
namespace {

using test::FakeUpdater;

// The rule gets the field's text before and after an edit and returns what the field will hold. It
// drops characters that are not digits, strips leading zeros and falls back to the previous text
// when the number is above 120: "121" typed over "12" gives "12" again, while "4a5" becomes "45".
TEST(DurationField, EditingRule) {
    struct Case {
        const char* previous;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"15", "150", "15"}, // a third digit past 120 is refused
        {"12", "121", "12"},
        {"12", "120", "120"},
        {"", "4a5", "45"}, // pasted junk is dropped
        {"", "0", "0"},
        {"", "007", "7"},
        {"4", "", ""},
        {"", "abc", ""},
        {"9", "0000000000000000000009", "9"}, // a long run of zeros is no overflow
        {"9", "99999999999", "9"},
    };
    // Each failure prints the previous and the typed text, as the line number is the same for the
    // whole table.
    for (const Case& c : cases)
        EXPECT_EQ(SettingsController::editedDurationField(QString::fromLatin1(c.previous),
                                                          QString::fromLatin1(c.typed)),
                  QString::fromLatin1(c.expected))
            << c.previous << " -> " << c.typed;
    // The edit rule lets an empty field and "0" stand so that typing can go on, but neither can be
    // confirmed. This check is therefore needed on top of the rule.
    for (const char* bad : {"", "0", "121"})
        EXPECT_FALSE(SettingsController::confirmableMinutes(QString::fromLatin1(bad))) << bad;
    // Both ends of the range count: 1 and 120 are accepted, 0 and 121 are not.
    EXPECT_EQ(SettingsController::confirmableMinutes(QStringLiteral("1")), 1);
    EXPECT_EQ(SettingsController::confirmableMinutes(QStringLiteral("120")), 120);
}

// What the about card shows for each status of the update flow.
TEST(AboutCard, EachStatus) {
    // A fixed zone keeps the expected texts the same wherever the test runs: 01:02:03 UTC plus
    // eight hours is 09:02:03.
    const QTimeZone shanghai("Asia/Shanghai");
    const QString checked = QStringLiteral("最近检查：2026/5/3 09:02:03");
    // Builds a state with the given status and one shared check time, which is why the line in
    // checked turns up in the cards below.
    auto state = [](UpdateStatus status) {
        UpdateState s = initialUpdateState();
        s.status = status;
        s.lastCheckedAt = QStringLiteral("2026-05-03T01:02:03.000Z");
        return s;
    };
    using Card = SettingsController::AboutCard;
    // Takes only the texts, in their order; the kind of a line is compared separately for the
    // failures.
    auto lines = [](const Card& card) {
        QStringList out;
        for (const auto& line : card.lines)
            out << line.text;
        return out;
    };

    UpdateState idle = initialUpdateState();
    // The first flag says that a check is running, the second that an install is. With no check
    // made yet there is no time to report, so the card has no lines.
    Card card = SettingsController::aboutCard(idle, false, false, shanghai);
    EXPECT_EQ(card.checkText, QStringLiteral("检查最新版本"));
    EXPECT_TRUE(card.checkEnabled);
    EXPECT_FALSE(card.updateText);
    EXPECT_TRUE(card.lines.empty());

    // A running check disables its own button, but the time of the last finished check stays on
    // the card.
    card = SettingsController::aboutCard(state(UpdateStatus::Checking), true, false, shanghai);
    EXPECT_EQ(card.checkText, QStringLiteral("检查中..."));
    EXPECT_FALSE(card.checkEnabled);
    EXPECT_EQ(lines(card), QStringList{checked});

    UpdateState available = state(UpdateStatus::Available);
    available.availableVersion = QStringLiteral("0.2.0");
    card = SettingsController::aboutCard(available, false, false, shanghai);
    EXPECT_TRUE(card.checkEnabled);
    EXPECT_EQ(card.updateText, QStringLiteral("点我更新 v0.2.0"));
    EXPECT_EQ(lines(card), (QStringList{QStringLiteral("发现新版本：v0.2.0"), checked}));
    // Same found version, but with the flag for a running check set: installing has to wait for
    // the check to end.
    card = SettingsController::aboutCard(available, true, false, shanghai);
    EXPECT_FALSE(card.updateEnabled) << "no install while a check runs";

    card = SettingsController::aboutCard(state(UpdateStatus::UpToDate), false, false, shanghai);
    EXPECT_EQ(lines(card), (QStringList{QStringLiteral("当前已经是最新版本"), checked}));

    // Both statuses give the same card: the check time first, then the message as the last line
    // and marked as an error. Checking again stays possible.
    for (UpdateStatus status : {UpdateStatus::Error, UpdateStatus::Unsupported}) {
        UpdateState failed = state(status);
        failed.errorMessage = QStringLiteral("检查更新失败，请稍后重试。");
        card = SettingsController::aboutCard(failed, false, false, shanghai);
        EXPECT_TRUE(card.checkEnabled);
        EXPECT_FALSE(card.updateText);
        EXPECT_EQ(lines(card), (QStringList{checked, *failed.errorMessage}));
        EXPECT_EQ(card.lines.back().kind, SettingsController::AboutLine::Kind::Error);
    }

    // Installing keeps the found version in the record, but offers neither button.
    UpdateState installing = available;
    // The copy still holds version 0.2.0, so the missing update text shows that the status decides
    // about the button and not the presence of a version.
    installing.status = UpdateStatus::Installing;
    card = SettingsController::aboutCard(installing, false, true, shanghai);
    EXPECT_FALSE(card.checkEnabled);
    EXPECT_FALSE(card.updateText);
    EXPECT_EQ(lines(card), QStringList{checked});

    // 08:00 UTC becomes 16:00 in the given zone. Together with 2026/5/3 above this fixes the
    // format: month and day are not padded, the time is.
    EXPECT_EQ(SettingsController::checkTimeText(QStringLiteral("2026-12-15T08:00:00.000Z"), shanghai),
              QStringLiteral("2026/12/15 16:00:00"));
}

// Shared steps for the window tests. The lookups search for the widget at each call and keep no
// pointer, as the dialogs come and go within one test.
class SettingsPageTest : public MainWindowFixture {
protected:
    // Goes through the rail as a user would. A failed ASSERT in here leaves only this helper and
    // not the calling test, so later lines of that test may then meet a page that is not there.
    void openSettings() {
        openWindow();
        click("rail-settings");
        ASSERT_TRUE(waitFor([&] { return settingsPage() && find<QWidget>("durationRow")->isVisible(); }));
        sync(); // the page's load has come back
    }
    // Null while another page is shown. openSettings relies on that to notice the switch, and
    // callers may use the result unchecked only after it has succeeded.
    SettingsPage* settingsPage() const { return qobject_cast<SettingsPage*>(window->currentPageWidget()); }
    QString durationShown() const { return find<ValueRow>("durationRow")->value(); }
    QLineEdit* field() const { return find<QLineEdit>("durationField"); }
    QAbstractButton* button(const QString& name) const { return find<QAbstractButton>(name); }
    // Reads from the store and not from the page, which lets a test tell a saved value from one
    // that is merely shown.
    UserSettings stored() {
        return onSql([](DomainContext& ctx) { return loadSettings(ctx.store); });
    }
    // Return on the focused row has to open the dialog and put the focus into its field; waiting
    // for both covers the keyboard path.
    void openDialogByKeyboard() {
        QWidget* row = find<QWidget>("durationRow");
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return dialog("durationDialog") && field()->hasFocus(); }));
    }
    // Every later change of a stored setting fails; seeding the defaults again still works.
    void refuseSettingChanges() {
        // The trigger can only be created on a table that exists, so the database is set up before
        // the window would do it.
        onSql([](DomainContext& ctx) { initializeDatabase(ctx.store); });
        const QString url = QString::fromLatin1(AppConfig::databaseUrl);
        // RAISE(ABORT) undoes the statement and reports an error to the caller. The WHEN clause
        // lets an update through that writes the same value again, and inserts are not touched at
        // all.
        env.sql->runSync([&] {
            env.sql->execute(
                url,
                QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON user_settings "
                               "WHEN NEW.value <> OLD.value BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                {});
        });
    }
};

TEST_F(SettingsPageTest, DurationDialogEditsConfirmsAndCancels) {
    openSettings();
    EXPECT_EQ(durationShown(), QStringLiteral("25 分钟"));
    openDialogByKeyboard();
    EXPECT_EQ(field()->text(), QStringLiteral("25"));
    EXPECT_TRUE(button("preset-25")->isChecked());
    EXPECT_EQ(dialog("durationDialog")->accessibleName(), QStringLiteral("设置番茄时长"));

    // The keys pass the edit rule one by one: "1", "15", then "150" is refused and "15" stays. A
    // number that matches no preset also unchecks the one lit before.
    field()->selectAll();
    QTest::keyClicks(field(), "150");
    EXPECT_EQ(field()->text(), QStringLiteral("15"));
    EXPECT_FALSE(button("preset-25")->isChecked());
    field()->selectAll();
    QTest::keyClicks(field(), "0");
    EXPECT_EQ(field()->text(), QStringLiteral("0"));
    EXPECT_FALSE(button("durationConfirm")->isEnabled());
    QTest::keyClick(field(), Qt::Key_Return); // refused: stays open
    EXPECT_TRUE(dialog("durationDialog"));

    // A preset only fills the field; "取消" saves nothing.
    click("preset-60");
    EXPECT_EQ(field()->text(), QStringLiteral("60"));
    EXPECT_TRUE(button("preset-60")->isChecked());
    click("durationCancel");
    ASSERT_TRUE(waitFor([&] { return !dialog("durationDialog"); }));
    EXPECT_EQ(durationShown(), QStringLiteral("25 分钟"));

    // The veil closes without saving too; Enter in the field confirms.
    click("durationRow");
    ASSERT_TRUE(waitFor([&] { return dialog("durationDialog"); }));
    // A point near the corner of the overlay lies outside the card in its middle, so the click
    // hits the veil.
    QTest::mouseClick(dialog("durationDialog"), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(waitFor([&] { return !dialog("durationDialog"); }));
    openDialogByKeyboard();
    field()->selectAll();
    QTest::keyClicks(field(), "120");
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !dialog("durationDialog"); }));
    // The row shows the new value as soon as the dialog has closed. The save arrives later, hence
    // the wait on the store below.
    EXPECT_EQ(durationShown(), QStringLiteral("120 分钟"));
    ASSERT_TRUE(waitFor([&] { return stored().pomodoroDurationMinutes == 120; }));
}

TEST_F(SettingsPageTest, ChangedSettingsReachTheNextSessionOnTheTimerPage) {
    claimPet();
    openSettings();
    openDialogByKeyboard();
    field()->selectAll();
    QTest::keyClicks(field(), "45");
    click("durationConfirm");
    // Waits for the save before leaving the page, so that the session started next cannot run
    // ahead of it.
    ASSERT_TRUE(waitFor([&] { return stored().pomodoroDurationMinutes == 45; }));

    click("rail-timer");
    waitForTimerPage();
    ASSERT_TRUE(waitFor([&] {
        // The button may not exist yet while the timer page loads, so the null check has to come
        // first.
        auto* start = find<QAbstractButton>("startFocus");
        return start && start->isVisible() && start->isEnabled();
    }));
    click("startFocus");
    ASSERT_TRUE(waitFor([&] { return controller().snapshot().runningSession.has_value(); }));
    EXPECT_EQ(controller().snapshot().runningSession->durationMinutes, 45);
}

TEST_F(SettingsPageTest, SoundSwitchIgnoresASecondClickWhileSaving) {
    openSettings();
    // One pointer serves the whole test, so the switch has to stay the same widget through the
    // save.
    auto* sound = button("soundSwitch");
    EXPECT_EQ(sound->text(), QStringLiteral("音效 ON"));
    EXPECT_TRUE(sound->isChecked());
    click("soundSwitch");
    // The switch flips at once and is disabled until the save returns.
    EXPECT_EQ(sound->text(), QStringLiteral("音效 OFF"));
    EXPECT_FALSE(sound->isChecked());
    EXPECT_FALSE(sound->isEnabled());
    // Calls the controller directly because a disabled button would swallow a click. Were the call
    // taken, the text would go back to ON.
    settingsPage()->controller().toggleSound(); // a second click while the first is saved
    EXPECT_EQ(sound->text(), QStringLiteral("音效 OFF"));
    ASSERT_TRUE(waitFor([&] { return sound->isEnabled(); }));
    EXPECT_FALSE(stored().soundEnabled);
    EXPECT_EQ(onSql([](DomainContext& ctx) { return ctx.store.getSetting(QStringLiteral("sound_enabled")); }),
              QStringLiteral("0"));
}

// The two settings treat a refused save differently: the sound falls back to its stored state, the
// duration stays as chosen on the page while the store keeps 25.
TEST_F(SettingsPageTest, FailedSavesRevertTheSoundAndKeepTheNewDuration) {
    refuseSettingChanges();
    openSettings();
    click("soundSwitch");
    EXPECT_EQ(button("soundSwitch")->text(), QStringLiteral("音效 OFF"));
    // The switch is enabled again only when the save has come back, so the reverted text can be
    // read after this.
    ASSERT_TRUE(waitFor([&] { return button("soundSwitch")->isEnabled(); }));
    EXPECT_EQ(button("soundSwitch")->text(), QStringLiteral("音效 ON"));

    openDialogByKeyboard();
    field()->selectAll();
    QTest::keyClicks(field(), "45");
    QTest::keyClick(field(), Qt::Key_Return);
    sync(); // the refused save has come back
    EXPECT_EQ(durationShown(), QStringLiteral("45 分钟"));
    EXPECT_EQ(stored().pomodoroDurationMinutes, 25);
}

// The session is completed in the store before the page opens, so its totals come from the page's
// load and not from a live update.
TEST_F(SettingsPageTest, TodayCardShowsTheTotalsAndLeadsToTheReview) {
    claimPet();
    startedAgo(30 * 60000);
    onSql([](DomainContext& ctx) { completeFocusSession(ctx, CompletionInput{1, 0, true, 30}); });
    openSettings();
    ASSERT_TRUE(waitFor([&] { return text("todayCompleted") == QStringLiteral("1"); }));
    EXPECT_EQ(text("todayLine"), QStringLiteral("今日完成番茄 · 0 次打断"));
    auto* card = find<QWidget>("todayCard");
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return window->currentPage() == QStringLiteral("today-review"); }));
    // The back button names the page the review was opened from, here the settings.
    EXPECT_EQ(find<QAbstractButton>("backButton")->text(), QStringLiteral("设置"));
    click("backButton");
    click("dataCard");
    EXPECT_EQ(window->currentPage(), QStringLiteral("data-center"));
}

// A release newer than the current version. Host names under .invalid are reserved and do not
// resolve, so a real request would lead nowhere.
ReleaseInfo release() {
    ReleaseInfo r;
    r.currentVersion = QStringLiteral("0.1.64");
    r.version = QStringLiteral("0.2.0");
    r.notes = QStringLiteral("修复若干问题");
    r.url = QUrl(QStringLiteral("https://example.invalid/p.tar.gz"));
    return r;
}

// Follows one release through the about card and the dialog: found, failed to install, put off and
// found again. The fake updater gives its answers by hand, so the states in between can be looked
// at.
TEST_F(SettingsPageTest, UpdateFoundFromTheAboutCardOpensTheDialogThatOnlyItsButtonsClose) {
    FakeUpdater updater;
    // Has to be set before the window opens, because the start-up check already uses it.
    env.context->updater = &updater;
    openSettings();
    ASSERT_TRUE(waitFor([&] { return updater.checks == 1; })); // the start-up check
    // No release in the answer means that the current version is the newest.
    updater.answer(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return text("upToDateLine") == QStringLiteral("当前已经是最新版本"); }));
    EXPECT_EQ(text("lastCheckedLine"), QStringLiteral("最近检查：2026/5/13 09:30:00"));

    click("checkUpdates");
    EXPECT_EQ(button("checkUpdates")->text(), QStringLiteral("检查中..."));
    EXPECT_FALSE(button("checkUpdates")->isEnabled());
    // A found release shows up in two places at once, as lines on the card and as a dialog over
    // it.
    updater.answer(release());
    ASSERT_TRUE(waitFor([&] { return dialog("updateDialog"); }));
    EXPECT_EQ(text("updateFoundLine"), QStringLiteral("发现新版本：v0.2.0"));
    EXPECT_EQ(button("installUpdate")->text(), QStringLiteral("点我更新 v0.2.0"));
    EXPECT_EQ(text("updateTitle"), QStringLiteral("发现新版本 v0.2.0"));
    EXPECT_EQ(text("updateSummary"), QStringLiteral("当前版本 v0.1.64，现在可以升级到 v0.2.0。"));
    EXPECT_EQ(text("updateNotes"), QStringLiteral("修复若干问题"));
    EXPECT_TRUE(button("updateNow")->hasFocus());

    // Neither the veil nor Escape closes this dialog, unlike the duration dialog, whose veil does.
    // The sync gives a late close time to happen before the check.
    QTest::mouseClick(dialog("updateDialog"), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::keyClick(dialog("updateDialog"), Qt::Key_Escape);
    sync();
    ASSERT_TRUE(dialog("updateDialog"));

    click("updateNow");
    // While installing, both dialog buttons and the card's check button are off, so nothing can
    // start a second run or hide this one.
    EXPECT_EQ(button("updateNow")->text(), QStringLiteral("正在下载安装..."));
    EXPECT_FALSE(button("updateNow")->isEnabled());
    EXPECT_FALSE(button("updateLater")->isEnabled());
    EXPECT_FALSE(button("checkUpdates")->isEnabled());
    updater.started(100);
    // 42 of the 100 announced just before make 42%.
    updater.chunk(42);
    EXPECT_EQ(text("updateProgress"), QStringLiteral("下载进度 42%"));
    // The text for the user is a general one and leaves out the technical detail. The dialog stays
    // open with its first label back, ready for another try.
    updater.complete(UpdateError{UpdateError::Kind::Network, "HTTP 503"});
    ASSERT_TRUE(waitFor([&] { return button("updateNow")->isEnabled(); }));
    EXPECT_EQ(text("updateError"), QStringLiteral("安装更新失败，请稍后重试。"));
    EXPECT_EQ(button("updateNow")->text(), QStringLiteral("立即更新"));
    EXPECT_TRUE(button("updateLater")->isEnabled());
    EXPECT_EQ(text("updateErrorLine"), QStringLiteral("安装更新失败，请稍后重试。"));

    click("updateLater");
    ASSERT_TRUE(waitFor([&] { return !dialog("updateDialog"); }));
    // A manual check that finds the release again brings the dialog back.
    click("checkUpdates");
    updater.answer(release());
    ASSERT_TRUE(waitFor([&] { return dialog("updateDialog"); }));
}

} // namespace
} // namespace rz::test
