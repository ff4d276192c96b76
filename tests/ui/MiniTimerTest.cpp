/*
 * Runs the small timer window over a temporary database, in several tests beside the main window,
 * and checks that what happens in one shows up in the other. Both windows share one context, so a
 * session started, finished or interrupted in either is seen in both. Time moves when a test
 * advances the clock; everything else is asynchronous, so a test usually clicks, waits for a
 * status or snapshot, and then checks. Data is prepared and read back through blocking database
 * calls that bypass the windows. The windows belong to the host by label and have to be gone
 * before the context they were built on.
 */
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "domain/ChangeBroadcast.h"
#include "domain/DataAccess.h"
#include "domain/FocusSessions.h"
#include "domain/ThoughtInbox.h"
#include "host/HostShell.h"
#include "host/Tray.h"
#include "persistence/SqlService.h"
#include "persistence/UserSettings.h"
#include "shell/MiniWindow.h"
#include "support/TestSupport.h"
#include "testkit/FakeShell.h"
#include "ui/common/AppContext.h"
#include "ui/mini/MiniTimerController.h"
#include "ui/mini/MiniTimerWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/TimerController.h"
#include "ui/timer/TimerPage.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// Both windows over one database, with a clock the test moves.
class MiniTimerTest : public ::testing::Test {
protected:
    // The factory builds a window for the label "mini" and returns null for other labels, so the
    // main window has to be created and registered by openMain. The overdue record is hooked into
    // the context here, before any window is built from it.
    MiniTimerTest() {
        ctx.handledOverdue = &handledOverdue;
        host.setWindowFactory([this](const QString& label, const WindowOptions&) -> QWidget* {
            return label == QLatin1String("mini") ? new MiniTimerWindow(ctx) : nullptr;
        });
    }
    // This body runs before the members are destroyed, so the windows go while the context,
    // database and clock they refer to still exist. Leaving them to be deleted later would have
    // them use dead objects.
    ~MiniTimerTest() override {
        for (const auto& [label, w] : host.windows())
            delete w;
        // Handles what the deleted windows left in the event queue while the members are still
        // there.
        QApplication::processEvents();
    }

    // Returns once the timer page has finished restoring, so a test can act on it at once. The
    // window is freed by the fixture's destructor unless the test deletes it itself, as the
    // thought list test does.
    MainWindow* openMain() {
        auto* main = new MainWindow(ctx);
        host.registerWindow(QStringLiteral("main"), main);
        main->show();
        EXPECT_TRUE(test::waitUntil([&] { return timer(main) && !timer(main)->isRestoring(); }));
        return main;
    }
    // A page the main window has left goes by deferred deletion, which processEvents alone never runs.
    static void runDeferredDeletions() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Null when the current page is not the timer page, which is why openMain tests the pointer
    // before using it. The controller belongs to the page, so it is fetched again for each use
    // instead of being kept across a page change.
    static TimerController* timer(MainWindow* main) {
        auto* page = qobject_cast<TimerPage*>(main->currentPageWidget());
        return page ? &page->controller() : nullptr;
    }
    // Null while no window is registered as "mini", so it also answers whether the window exists
    // yet.
    MiniTimerWindow* mini() const {
        return qobject_cast<MiniTimerWindow*>(host.windowByLabel(QStringLiteral("mini")));
    }
    // Opens through the same function the application uses, then waits until the restoring status
    // is gone. The order inside the condition matters: status() dereferences mini(), so the null
    // test has to come first.
    MiniTimerWindow* openMini() {
        openMiniWindow(shell, MiniWindowOpener::UserInterface);
        EXPECT_TRUE(test::waitUntil(
            [&] { return mini() && mini()->isVisible() && status() != QStringLiteral("恢复中"); }));
        return mini();
    }
    // Needs an existing mini window; there is no null check here.
    QString status() const { return mini()->findChild<QLabel*>(QStringLiteral("miniStatus"))->text(); }
    // A timeout is recorded as a failure but does not stop the test, so the steps after it still
    // run and may fail as well. The message gives the status it got stuck on.
    bool waitStatus(const QString& text) {
        const bool ok = test::waitUntil([&] { return status() == text; });
        EXPECT_TRUE(ok) << "status stayed " << status().toStdString() << ", wanted " << text.toStdString();
        return ok;
    }
    // Finds hidden children too, so finding one says nothing about it being visible. A missing
    // child is recorded as a failure and null is returned, which callers then dereference. T
    // defaults to a push button; anything else has to be named, with QWidget fitting every widget.
    template <class T = QPushButton> T* child(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Clicks a button of the mini window once it is shown and enabled.
    void click(const char* name) {
        // Declared outside the lambda so that the button found by the last poll is the one
        // clicked. It is looked up again on each poll because it may not exist at first.
        QPushButton* b = nullptr;
        const bool ready = test::waitUntil([&] {
            b = mini()->findChild<QPushButton*>(QString::fromLatin1(name));
            return b && b->isVisible() && b->isEnabled();
        });
        // A fatal assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(ready) << name << " is not shown and enabled";
        // QAbstractButton::click does nothing on a disabled button, so without the wait above a
        // click that came too early would be lost silently.
        b->click();
    }
    // Past the planned end of a 25-minute session started at the test's start instant.
    void runPastTheEnd() { clock.advanceMs(26 * 60000); }
    // Blocks until the operation has run, so a write is stored by the time the next line executes
    // and a read returns its value directly. It is given the test's own clock, so sessions made
    // here and in the windows share one time line.
    template <class F> auto onSql(F op) {
        DataAccess access(sql, QString::fromLatin1(AppConfig::databaseUrl), clock, random);
        return access.runSync(op);
    }

    // Declaration order is construction order, and destruction runs in reverse. The directory
    // therefore outlives the database inside it, and the database, host and shell exist before the
    // context that refers to them.
    test::TempDir dir;
    FixedClock clock{test::ms("2024-05-01T08:30:00.000Z")};
    SeededRandom random{7};
    SqlService sql{dir.path(), appMigrations()};
    HostShell host{sql};
    test::FakeShell shell{&host}; // the real shell, with the drag requests counted
    // The context holds the address of this object, so it has to live as long as the windows do.
    HandledOverdueSessions handledOverdue;
    AppContext ctx{shell, sql, clock, random, dir.path(), QString::fromLatin1(AppConfig::databaseUrl)};
};

} // namespace

TEST_F(MiniTimerTest, StartHereRunsTheMainTimerPageThroughTheNoticeAndCompletionThereEndsItHere) {
    MainWindow* main = openMain();
    openMini();
    EXPECT_EQ(status(), QStringLiteral("就绪"));
    EXPECT_EQ(child<QWidget>(mini(), "miniTime")->accessibleDescription(), QStringLiteral("25:00"));
    EXPECT_EQ(child<QWidget>(mini(), "miniTime")->accessibleName(), QStringLiteral("迷你计时 · 就绪"));

    click("miniStart");
    waitStatus(QStringLiteral("专注中"));
    ASSERT_TRUE(test::waitUntil([&] { return timer(main)->phase() == TimerPhase::Running; }))
        << "the timer page learns of the session from the notice alone";

    // 26 minutes into a 25-minute session leaves 00:00 on the clock and one minute of overtime,
    // the 01:00 expected below. Each window is waited for separately, since either may notice the
    // passed end first.
    runPastTheEnd();
    ASSERT_TRUE(test::waitUntil([&] { return timer(main)->phase() == TimerPhase::Overdue; }));
    waitStatus(QStringLiteral("待完成"));
    EXPECT_EQ(child<QWidget>(mini(), "miniTime")->accessibleDescription(),
              QStringLiteral("00:00，已超时 01:00"));
    EXPECT_TRUE(child(mini(), "miniThoughtList")->isVisible());
    // Completing from the main window's controller tests the way back: the mini window has to
    // return to ready without any click of its own.
    timer(main)->completeTask();
    waitStatus(QStringLiteral("就绪"));
    EXPECT_TRUE(child(mini(), "miniStart")->isVisible());
}

TEST_F(MiniTimerTest, StartWorksWithoutAMainWindowOrDisplayPetAndUsesTheConfiguredLength) {
    // The setting has to be stored before the window opens, because the idle clock is checked for
    // 45:00 straight after. No pet is claimed and no main window is opened, so the start depends
    // on neither.
    onSql([](DomainContext& c) {
        saveSetting(c.store, QStringLiteral("pomodoro_duration"), QStringLiteral("45"));
    });
    openMini();
    EXPECT_EQ(child<QWidget>(mini(), "miniTime")->accessibleDescription(), QStringLiteral("45:00"));
    click("miniStart");
    waitStatus(QStringLiteral("专注中"));
    // Reads the stored session, since the status text alone would not show which length was used.
    const auto running = onSql([](DomainContext& c) { return getRunningSession(c); });
    ASSERT_TRUE(running.has_value());
    EXPECT_EQ(running->durationMinutes, 45);
}

TEST_F(MiniTimerTest, OnlyThoughtsWrittenDuringTheSessionCount) {
    // Two thoughts from an earlier session today are still open.
    onSql([](DomainContext& c) {
        // Starting, adding and then interrupting leaves two open thoughts and no running session,
        // so the mini window opens in its idle state.
        startFocusSession(c, 25);
        addInboxItem(c, QStringLiteral("before one"));
        addInboxItem(c, QStringLiteral("before two"));
        interruptFocusSession(c, QStringLiteral("internal"), QString());
    });
    openMini();
    auto* field = child<QLineEdit>(mini(), "miniThought");
    EXPECT_FALSE(field->isEnabled()) << "no session yet";
    click("miniStart");
    waitStatus(QStringLiteral("专注中"));
    ASSERT_TRUE(field->isEnabled());
    EXPECT_FALSE(child(mini(), "miniSendThought")->isEnabled());
    field->setText(QStringLiteral("  "));
    EXPECT_FALSE(child(mini(), "miniSendThought")->isEnabled()) << "white space alone is not sent";
    field->setText(QStringLiteral("  during  "));
    click("miniSendThought");
    EXPECT_TRUE(field->text().isEmpty());
    MiniTimerController& c = mini()->controller();
    // Two earlier thoughts plus the new one make 3. Waiting for that count means the store has
    // answered before the numbers below are compared.
    ASSERT_TRUE(test::waitUntil([&] { return c.snapshot().inboxItems.size() == 3; }));
    // The completion counts 1 thought while the list button shows all 3 open ones. The clock
    // stands still throughout, so comparing clock times alone would give 0 or 3 here, not 1.
    EXPECT_EQ(c.completionInput(0, true).thoughtCount, 1);
    EXPECT_EQ(c.thoughtListLabel(), QStringLiteral("打开杂念列表(3)"));
}

// Runs once with the main window on the settings page and once on the timer page. In both the
// session is completed and the window is shown on the page it was left on, but the list opens just
// where the timer page is there to take the request.
TEST_F(MiniTimerTest, ThoughtListButtonCompletesShowsTheMainWindowAndAsksForTheList) {
    struct Case {
        const char* page;
        bool listOpens;
    };
    for (const Case& tc : {Case{"settings", false}, Case{"timer", true}}) {
        SCOPED_TRACE(tc.page);
        MainWindow* main = openMain();
        main->showPage(QString::fromLatin1(tc.page));
        // In the settings case the timer page just left would otherwise still exist and might take
        // the request for the list.
        runDeferredDeletions();
        // Hidden first, so that its being visible later can be credited to the button.
        main->hide();
        // The mini window survives the first pass and is used again in the second, whereas the
        // main window is made anew each time.
        if (!mini())
            openMini();
        click("miniStart");
        waitStatus(QStringLiteral("专注中"));
        runPastTheEnd();
        waitStatus(QStringLiteral("待完成"));
        // Taken afresh in each pass because the count carries over: the first goes from 0 to 1,
        // the second from 1 to 2.
        const int completedBefore = mini()->controller().snapshot().completedPomodoroCount;
        // Hears the request for the list the way the main window's timer page does.
        int requests = 0;
        // Has to exist before the click to hear the request. It is declared after the counter it
        // writes to, so it is destroyed before it.
        UiCommandChannel listener([&](const QString&) { ++requests; }, nullptr);
        click("miniThoughtList");
        ASSERT_TRUE(test::waitUntil([&] { return main->isVisible(); }));
        waitStatus(QStringLiteral("就绪"));
        EXPECT_EQ(mini()->controller().snapshot().completedPomodoroCount, completedBefore + 1);
        EXPECT_EQ(main->currentPage(), QString::fromLatin1(tc.page));
        const auto listShown = [&] {
            auto* list = main->findChild<QWidget*>(QStringLiteral("thoughtListDialog"));
            return list && list->isVisible();
        };
        // The request goes out after a short delay; a page that takes it opens the list at once.
        ASSERT_TRUE(test::waitUntil([&] { return requests == 1; }, 10000));
        if (tc.listOpens) {
            EXPECT_TRUE(test::waitUntil(listShown, 10000));
        } else {
            // An absence cannot be waited for. The request is known to have gone out, so the
            // queued events are handled first and only then is the list expected to be missing.
            ASSERT_TRUE(test::drainPostedEvents());
            EXPECT_FALSE(listShown());
        }
        // Removes this pass's window before the next pass opens another under the same label.
        delete main;
        runDeferredDeletions();
        // Keeps the next session from starting at the very instant this one ended.
        clock.advanceMs(60000);
    }
}

TEST_F(MiniTimerTest, TheInterruptionFormClosesWhenTheSessionEndsElsewhere) {
    MainWindow* main = openMain();
    openMini();
    click("miniStart");
    ASSERT_TRUE(test::waitUntil([&] { return timer(main)->phase() == TimerPhase::Running; }));
    click("miniExternal");
    auto* note = child<QLineEdit>(mini(), "miniNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(child<QLabel>(mini(), "miniFormTitle")->text(), QStringLiteral("外部中断"));
    // The form takes the place of the clock, so the hidden clock shows that the form is open.
    EXPECT_FALSE(child<QWidget>(mini(), "miniTime")->isVisible());
    // Text left unsent in the field must not keep the form open once the session is over.
    note->setText(QStringLiteral("电话"));
    timer(main)->finishEarly();
    waitStatus(QStringLiteral("就绪"));
    EXPECT_TRUE(child<QWidget>(mini(), "miniTime")->isVisible()) << "back to the clock";
    EXPECT_EQ(mini()->controller().mode(), MiniTimerController::Mode::Timer);
}

TEST_F(MiniTimerTest, SendingAnInterruptionStoresItsTypeAndTrimmedNote) {
    openMini();
    click("miniStart");
    waitStatus(QStringLiteral("专注中"));
    click("miniInternal");
    child<QLineEdit>(mini(), "miniNote")->setText(QStringLiteral("  走神了 "));
    click("miniSendInterruption");
    EXPECT_EQ(status(), QStringLiteral("就绪")) << "at once, before the store has answered";
    // The status is already ready before the write is done, so it cannot serve as the signal here.
    // The emptied note field is awaited instead before the database is read.
    ASSERT_TRUE(test::waitUntil([&] { return child<QLineEdit>(mini(), "miniNote")->text().isEmpty(); }));
    const TodaySnapshot s = onSql([](DomainContext& c) { return loadTodaySnapshot(c); });
    ASSERT_EQ(s.internalInterruptions.size(), 1u);
    EXPECT_EQ(s.internalInterruptions.front().note, QStringLiteral("走神了"));
    EXPECT_FALSE(s.runningSession.has_value());
}

// The two paths are a close request to the window itself and the window's own close button. Each
// has to hide the window rather than destroy it, which is shown by getting the same pointer back
// and, at the end, by the text still being there.
TEST_F(MiniTimerTest, CloseHidesAndKeepsAHalfTypedThoughtOnBothPaths) {
    Tray tray(shell, [] {});
    tray.setup(false);
    // Passes the menu command straight to the tray object, with no real tray menu involved.
    tray.handle(QStringLiteral("open_mini"));
    ASSERT_TRUE(test::waitUntil([&] { return mini() && status() != QStringLiteral("恢复中"); }));
    click("miniStart");
    waitStatus(QStringLiteral("专注中"));
    MiniTimerWindow* w = mini();
    child<QLineEdit>(w, "miniThought")->setText(QStringLiteral("半句"));

    // QWidget::close returns false when the close event was ignored, which means the window was
    // not closed by Qt but handled by the window itself.
    EXPECT_FALSE(w->close()) << "a tray-made window hides on a close request";
    EXPECT_FALSE(w->isVisible());
    openMiniWindow(shell, MiniWindowOpener::UserInterface); // the timer page's button finds the same window
    EXPECT_EQ(mini(), w);
    EXPECT_TRUE(w->isVisible());

    click("miniClose");
    EXPECT_FALSE(w->isVisible());
    tray.handle(QStringLiteral("open_mini"));
    EXPECT_EQ(mini(), w);
    EXPECT_EQ(child<QLineEdit>(w, "miniThought")->text(), QStringLiteral("半句"));
}

TEST_F(MiniTimerTest, PressingOutsideTheControlsMovesTheWindow) {
    openMini();
    struct Case {
        const char* name;
        Qt::MouseButton button;
        int drags;
    };
    // Drags are expected for a left press on the clock or the title bar, not for a right press or
    // a press on a control or the thought row. One window serves all cases, and a press and
    // release on miniStart is a full click, so the cases after it may run with a session started.
    for (const Case& c : {Case{"miniTime", Qt::LeftButton, 1}, Case{"miniTitleBar", Qt::LeftButton, 1},
                          Case{"miniTime", Qt::RightButton, 0}, Case{"miniStart", Qt::LeftButton, 0},
                          Case{"miniHome", Qt::LeftButton, 0}, Case{"miniThought", Qt::LeftButton, 0},
                          Case{"miniInboxRow", Qt::LeftButton, 0}}) {
        // Reset for each case, so that the expected number is for this press alone.
        shell.drags = 0;
        QWidget* target = child<QWidget>(mini(), c.name);
        QTest::mousePress(target, c.button, {}, QPoint(2, 2));
        // Lets go of the button so the next case does not begin with it still held.
        QTest::mouseRelease(target, c.button, {}, QPoint(2, 2));
        EXPECT_EQ(shell.drags, c.drags) << c.name;
    }
}

TEST_F(MiniTimerTest, NamedControlsCarryTheirNamesForAssistiveTechnology) {
    openMini();
    const std::pair<const char*, const char*> named[] = {
        {"miniHome", "打开主页"},        {"miniClose", "关闭小窗"},
        {"miniStart", "开始专注"},       {"miniInternal", "内部中断"},
        {"miniExternal", "外部中断"},    {"miniFinishEarly", "提前完成"},
        {"miniComplete", "任务完成"},    {"miniSendInterruption", "发送中断"},
        {"miniSendThought", "发送杂念"},
    };
    for (const auto& [name, accessible] : named)
        EXPECT_EQ(child<QWidget>(mini(), name)->accessibleName(), QString::fromUtf8(accessible)) << name;
    EXPECT_EQ(child<QWidget>(mini(), "miniHome")->toolTip(), QStringLiteral("打开主页"));
    // The tooltip is shorter than the accessible name checked above, so the two texts have to be
    // kept separately.
    EXPECT_EQ(child<QWidget>(mini(), "miniSendThought")->toolTip(), QStringLiteral("发送"));
}

TEST_F(MiniTimerTest, BothTimerWindowsSpeakEnglishWithTheBuiltTranslation) {
    // Every class that translates its texts is reached under the context the translation file names.
    const test::EnglishInterface english;
    // Without the translation the comparisons below would fail one after another for the same
    // reason, so the test stops here.
    ASSERT_TRUE(english.loaded());
    MainWindow* main = openMain();
    openMini();
    // openMini waits for the Chinese restoring text to disappear, which in English is true from
    // the start. This wait is what makes sure that restoring is over.
    waitStatus(QStringLiteral("Ready"));
    QWidget* page = main->currentPageWidget();
    // Handles labels and push buttons. Any other widget type in the table would end in a null
    // dereference, so new entries have to be one of the two.
    auto text = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        return qobject_cast<QPushButton*>(w)->text();
    };
    const std::pair<QWidget*, const char*> idle[] = {
        {child<QWidget>(page, "pageTitle"), "Pomodoro Timer"},
        {child<QWidget>(page, "thoughtCardTitle"), "Stray Thoughts"},
        {child<QWidget>(page, "startFocus"), "Start Focus"},
        {child<QWidget>(mini(), "miniStart"), "Start Focus"},
        {child<QWidget>(mini(), "miniInternal"), "Internal"},
    };
    for (const auto& [widget, expected] : idle)
        EXPECT_EQ(text(widget), QString::fromUtf8(expected)) << widget->objectName().toStdString();
    // Only the ending is compared, as the part before the separator is not under test.
    EXPECT_TRUE(text(child<QWidget>(page, "phaseLine")).endsWith(QStringLiteral(" · Ready to start")));
    EXPECT_EQ(child<QWidget>(page, "ringBlock")->accessibleName(), QStringLiteral("Focus timer · Ready"));
    EXPECT_EQ(child<QWidget>(mini(), "miniTime")->accessibleName(), QStringLiteral("Mini timer · Ready"));
    // The short button text keeps the full name for assistive technology.
    EXPECT_EQ(child<QWidget>(mini(), "miniInternal")->accessibleName(),
              QStringLiteral("Internal Interruption"));

    click("miniStart");
    waitStatus(QStringLiteral("Focusing"));
    // The main page shows its running controls after it has learned of the session, which can be
    // later than the mini window's own status change.
    ASSERT_TRUE(
        test::waitUntil([&] { return page->findChild<QPushButton*>(QStringLiteral("finishEarly")); }));
    EXPECT_EQ(text(child<QWidget>(page, "externalInterruption")), QStringLiteral("External"));
    EXPECT_EQ(child<QWidget>(page, "externalInterruption")->accessibleName(),
              QStringLiteral("External Interruption"));
    // The clock has not moved since the start, so this finish falls under ten minutes and brings
    // up the note.
    click("miniFinishEarly");
    ASSERT_TRUE(test::waitUntil([&] { return child<QLabel>(mini(), "miniFinishNote")->isVisible(); }));
    EXPECT_EQ(child<QLabel>(mini(), "miniFinishNote")->text(),
              QStringLiteral("Under 10 minutes: logged as an interruption, +5 XP."));
}

TEST_F(MiniTimerTest, EarlyFinishRewardsFromTenMinutesAndIsAnInterruptionBefore) {
    openMini();
    struct Case {
        qint64 elapsedMs;
        int completed;
        int internal;
    };
    // Ten minutes are 600000 ms, so the cases lie one millisecond below the limit and exactly on
    // it. The counts add up over the passes: after the first 0 completed and 1 interruption, after
    // the second 1 and 1.
    for (const Case& c : {Case{599999, 0, 1}, Case{600000, 1, 1}}) {
        click("miniStart");
        waitStatus(QStringLiteral("专注中"));
        clock.advanceMs(c.elapsedMs);
        click("miniFinishEarly");
        EXPECT_EQ(status(), QStringLiteral("就绪"));
        // Waits on the sum, 1 and then 2, which grows whichever way the finish was booked. The
        // wait therefore ends on a wrong outcome too, and the check after it tells which of the
        // two it was.
        ASSERT_TRUE(test::waitUntil([&] {
            const TodaySnapshot& s = mini()->controller().snapshot();
            return s.completedPomodoroCount + s.internalInterruptionCount == c.completed + c.internal;
        })) << c.elapsedMs;
        const TodaySnapshot& s = mini()->controller().snapshot();
        EXPECT_EQ(s.completedPomodoroCount, c.completed) << c.elapsedMs;
        // In the second pass this is still the note from the first, as no further interruption was
        // added.
        EXPECT_EQ(s.internalInterruptions.front().note, QString::fromUtf8(earlyFinishNote));
        // Only the finish that earned no reward says so under the clock, as an alert.
        auto* note = child<QLabel>(mini(), "miniFinishNote");
        if (c.completed == 0) {
            ASSERT_TRUE(test::waitUntil([&] { return note->isVisible(); }));
            EXPECT_EQ(note->text(), QStringLiteral("不足 10 分钟，本次记为中断，获得 5 经验值。"));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(note)->role(), QAccessible::AlertMessage);
        } else {
            // The note shown by the first pass has to be gone again after a finish that did earn
            // the reward.
            EXPECT_FALSE(note->isVisible());
        }
    }
}

// By keyboard alone: start, add a thought, interrupt with a note. The interruption form that replaces
// the clock keeps Tab inside it and hands the focus back to the clock page when it closes.
TEST_F(MiniTimerTest, StartAThoughtAndAnInterruptionByKeyboardAlone) {
    MiniTimerWindow* w = openMini();
    // Qt reports a focus widget just for an active window, so the keys below depend on this wait.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto focusedName = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k, mods);
        QCoreApplication::processEvents();
    };
    // The wait comes first because Tab skips controls that are hidden or disabled, such as the
    // send button before any text is typed. Its result is ignored: if the control is not reached
    // within 20 presses, the returned comparison is false and the caller's assertion fails.
    auto tabTo = [&](const char* name) {
        test::waitUntil([&] {
            auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
            return c && c->isVisible() && c->isEnabled();
        });
        for (int i = 0; i < 20 && focusedName() != QLatin1String(name); ++i)
            key(Qt::Key_Tab);
        return focusedName() == QLatin1String(name);
    };

    ASSERT_TRUE(tabTo("miniStart"));
    key(Qt::Key_Space);
    waitStatus(QStringLiteral("专注中"));

    ASSERT_TRUE(tabTo("miniThought"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("buy milk"));
    ASSERT_TRUE(tabTo("miniSendThought"));
    key(Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return w->controller().snapshot().inboxItems.size() == 1; }));

    ASSERT_TRUE(tabTo("miniExternal"));
    key(Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return focusedName() == QStringLiteral("miniNote"); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("parcel"));
    // The form is two levels above the note field, so a change in how the field is nested has to
    // be followed here.
    QWidget* form = child<QWidget>(w, "miniNote")->parentWidget()->parentWidget();
    // Every third press, starting with the first, goes backwards and the other two go forwards.
    // Nine presses thus make a net three steps forward, trying both directions along the way.
    for (int i = 0; i < 9; ++i) {
        key(i % 3 ? Qt::Key_Tab : Qt::Key_Backtab, i % 3 ? Qt::NoModifier : Qt::ShiftModifier);
        ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()))
            << "Tab left the form for " << focusedName().toStdString();
    }
    ASSERT_TRUE(tabTo("miniSendInterruption"));
    key(Qt::Key_Space);
    // The interruption ended the session: the focus is on the start button the clock page shows again.
    ASSERT_TRUE(test::waitUntil([&] { return focusedName() == QStringLiteral("miniStart"); }))
        << "focus went to " << focusedName().toStdString();
    const auto snap = onSql([](DomainContext& c) { return loadTodaySnapshot(c); });
    ASSERT_EQ(snap.externalInterruptions.size(), 1u);
    EXPECT_EQ(snap.externalInterruptions[0].note, QStringLiteral("parcel"));
}
