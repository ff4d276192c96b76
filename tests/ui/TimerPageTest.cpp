/*
 * Drives the main window on its timer page: a test prepares the database, opens the window, clicks
 * widgets found by their object names, then compares the page with what the database holds.
 * Results of a click or a notice arrive through the event loop, so they are awaited with waitFor
 * before anything that depends on them is read. Sessions last as long as env.clock says, so half
 * an hour passes in one advanceMs call. The tests at the end need no window and call the bonus
 * text and the ring block directly.
 */
#include "MainWindowFixture.h"

#include "domain/ChangeBroadcast.h"
#include "persistence/UserSettings.h"
#include "ui/common/FrameClock.h"

#include <QAccessible>
#include <QLabel>

namespace rz::test {
namespace {

using TimerPageTest = MainWindowFixture;

// The phase line of an overdue session; the tests wait for it to know that the page has passed the
// planned end.
const QString overdueLine = QStringLiteral("时间到了，点击任务完成结束本次专注");

TEST_F(TimerPageTest, FreshDatabaseShowsTheFirstStarterEggAndClaimOpensTheNewEggDialog) {
    openWindow();
    EXPECT_EQ(text("phaseLine"), QStringLiteral("小火鸡 · 等待开始"));
    EXPECT_EQ(text("petStats"), QStringLiteral("Lv.0 · XP 0/120 · 蛋形态"));
    EXPECT_EQ(find<QWidget>("petPicture")->toolTip(), QStringLiteral("点击领取随机宠物蛋"));
    EXPECT_EQ(page()->ringBlock()->mainText(), QStringLiteral("25:00"));
    EXPECT_TRUE(find<QAbstractButton>("startFocus")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("thoughtInput")->isEnabled());

    QTest::mouseClick(find<QWidget>("petPicture"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return dialog("newEggDialog") != nullptr; }));
    // The egg is a random one, so the expected name is read from the database instead of being
    // written here.
    const auto unlocked = onSql([](DomainContext& ctx) { return listUnlockedPets(ctx); });
    // Fatal, because the lines below index the first element.
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(text("newEggText"), unlocked[0].name + QStringLiteral(" 已自动设为当前孵化宠物。"));
    // The page behind the dialog may take up the new pet a little later than the dialog opens,
    // hence a wait and not a plain comparison.
    ASSERT_TRUE(waitFor([&] { return text("petName") == unlocked[0].name; }));
    EXPECT_EQ(find<QWidget>("petPicture")->toolTip(), QStringLiteral("点击选择宠物"));
    click("newEggOk");
    EXPECT_TRUE(waitFor([&] { return !dialog("newEggDialog"); }));
}

TEST_F(TimerPageTest, SessionRunsRingsOnceWhenOverdueAndCompletesWithItsReward) {
    claimPet();
    // Saved before the window opens, so that the first load finds it. 30 differs from the 25
    // minutes a fresh database shows, which proves that the stored value is used.
    onSql([](DomainContext& ctx) {
        saveSetting(ctx.store, QStringLiteral("pomodoro_duration"), QStringLiteral("30"));
    });
    openWindow();
    EXPECT_EQ(page()->ringBlock()->mainText(), QStringLiteral("30:00"));
    click("startFocus");
    ASSERT_TRUE(waitFor([&] { return text("phaseLine") == QStringLiteral("专注中..."); }));
    EXPECT_EQ(page()->ringBlock()->mainText(), QStringLiteral("30:00"));
    EXPECT_EQ(controller().model().session()->durationMs, 30 * 60000);
    EXPECT_TRUE(page()->frameClock()->isTicking());

    // Past the planned end by 75 s: the next display frame turns the page overdue.
    env.clock.advanceMs(30 * 60000 + 75000);
    ASSERT_TRUE(waitFor([&] { return text("phaseLine") == overdueLine; }));
    // The countdown stops at zero and the overtime counts on: 75 s past the end is 01:15.
    EXPECT_EQ(page()->ringBlock()->mainText(), QStringLiteral("00:00"));
    // The overtime is drawn bare; what it is, the accessible text says.
    EXPECT_EQ(page()->ringBlock()->overtimeText(), QStringLiteral("01:15"));
    EXPECT_EQ(page()->ringBlock()->accessibleDescription(), QStringLiteral("00:00，已超时 01:15"));
    ASSERT_TRUE(waitFor([&] { return tone.plays == 1; }));
    // Later frames of the same overdue session (the overtime moves on) ring no more.
    env.clock.advanceMs(1000);
    // Waiting for 01:16 proves that a later frame has been handled; without it the count of plays
    // below could be read too early to mean anything.
    ASSERT_TRUE(waitFor([&] { return page()->ringBlock()->overtimeText() == QStringLiteral("01:16"); }));
    EXPECT_EQ(tone.plays, 1);

    // Leaving the page and coming back finds the session handled.
    window->showPage(QStringLiteral("petdex"));
    window->showPage(QStringLiteral("timer"));
    waitForTimerPage();
    ASSERT_TRUE(waitFor([&] { return text("phaseLine") == overdueLine; }));
    env.clock.advanceMs(1000);
    // The second clock step since the first ring makes 01:17, again proof that a frame ran after
    // the page came back.
    ASSERT_TRUE(waitFor([&] { return page()->ringBlock()->overtimeText() == QStringLiteral("01:17"); }));
    EXPECT_EQ(tone.plays, 1);

    click("completeTask");
    ASSERT_TRUE(waitFor([&] { return dialog("rewardDialog") != nullptr; }));
    // The first completed session of the day with no thoughts earns 10 × 3.
    const auto pet = controller().displayPet();
    // Fatal, because the pet is dereferenced in the next line.
    ASSERT_TRUE(pet);
    EXPECT_EQ(text("rewardText"), QStringLiteral("你完成了一个番茄钟，%1获得了 +30 经验值。").arg(pet->name));
    EXPECT_EQ(text("rewardGrowthXp"), QStringLiteral("XP 30 / 120"));
    EXPECT_EQ(text("rewardStatus"), QStringLiteral("✓ 番茄完成"));
    // The page has shown the reward; this reads back that the completion was also stored and that
    // no session is left running.
    const auto snapshot = onSql([](DomainContext& ctx) { return loadTodaySnapshot(ctx); });
    EXPECT_EQ(snapshot.completedPomodoroCount, 1);
    EXPECT_FALSE(snapshot.runningSession);
    EXPECT_FALSE(page()->frameClock()->isTicking());
    EXPECT_FALSE(controller().completionInFlight());
    click("rewardContinue");
    EXPECT_TRUE(waitFor([&] { return !dialog("rewardDialog"); }));
}

// A completion the database cannot save (a full disk, say) still ends as an action: the session shows
// again, nothing of it is lost, and completing works once the write goes through.
TEST_F(TimerPageTest, ACompletionThatCannotBeSavedShowsTheSessionAgainAndCanBeRepeated) {
    claimPet();
    // 26 minutes into the default 25, so the page opens with the session already a minute overdue.
    startedAgo(26 * 60000);
    openWindow();
    ASSERT_TRUE(waitFor([&] { return text("phaseLine") == overdueLine; }));
    // Runs a statement on the database through env.sql. A TEMP trigger exists just for the
    // connection that created it, so it has to be made on the one the completion writes with.
    auto execute = [&](const char* statement) {
        env.sql->runSync([&] {
            env.sql->load(QStringLiteral("sqlite:zazazuv.db")).execute(QString::fromLatin1(statement));
        });
    };
    // RAISE(ABORT) makes an update of the pets table fail, and completing a session writes to that
    // table. The stored session must survive this, as the check for a running session below shows.
    execute("CREATE TEMP TRIGGER no_room BEFORE UPDATE ON pets BEGIN SELECT RAISE(ABORT, 'database or disk "
            "is full'); END");
    click("completeTask");
    // Read straight after the click, with no wait: the completion counts as in flight before the
    // database has answered.
    ASSERT_TRUE(controller().completionInFlight());
    ASSERT_TRUE(waitFor([&] { return !controller().completionInFlight(); }));
    ASSERT_TRUE(waitFor([&] { return text("phaseLine") == overdueLine; }));
    EXPECT_FALSE(dialog("rewardDialog"));
    EXPECT_TRUE(onSql([](DomainContext& ctx) { return loadTodaySnapshot(ctx).runningSession.has_value(); }));

    execute("DROP TRIGGER no_room");
    click("completeTask");
    ASSERT_TRUE(waitFor([&] { return dialog("rewardDialog") != nullptr; }));
    // One completed session, not two: the failed attempt left no count behind.
    EXPECT_EQ(onSql([](DomainContext& ctx) { return loadTodaySnapshot(ctx).completedPomodoroCount; }), 1);
    click("rewardContinue");
}

// How long the session has run when the user ends it, and whether that is enough for the reward
// dialog.
struct EarlyCase {
    qint64 elapsedMs;
    bool rewarded;
};

class EarlyFinishTest : public MainWindowFixture, public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(EarlyFinishTest, BelowTenMinutesLogsAnInterruptionFromTenCompletesWithTheEarlyReward) {
    claimPet();
    // The session is put into the database before the window opens, so the page finds it on its
    // first load and comes up running.
    startedAgo(GetParam().elapsedMs);
    openWindow();
    EXPECT_EQ(text("phaseLine"), QStringLiteral("专注中..."));
    click("finishEarly");
    // Checked without a wait: the click itself ends the wish for frames, before the answer to the
    // completion is in.
    EXPECT_FALSE(page()->frameClock()->isWanted());
    if (GetParam().rewarded) {
        ASSERT_TRUE(waitFor([&] { return dialog("rewardDialog") != nullptr; }));
        EXPECT_EQ(text("rewardTitle"), QStringLiteral("不错！"));
        // Just the end is compared, because the text begins with the name of a random pet. 15 is
        // half of the 30 that the full session earns in the test above.
        EXPECT_TRUE(text("rewardText").endsWith(QStringLiteral("获得了 +15 经验值。")));
        EXPECT_EQ(text("rewardHint"), QStringLiteral("专注超过10分钟才能获得完整经验哦。"));
    } else {
        // No dialog opens in this branch, so the database is polled until the interruption has
        // been written.
        ASSERT_TRUE(waitFor([&] {
            return onSql([](DomainContext& ctx) { return loadTodaySnapshot(ctx).interruptionCount; }) == 1;
        }));
        const auto snap = onSql([](DomainContext& ctx) { return loadTodaySnapshot(ctx); });
        ASSERT_EQ(snap.internalInterruptions.size(), 1u);
        EXPECT_EQ(snap.internalInterruptions[0].note, QStringLiteral("提前完成（未达奖励阈值）"));
        sync(); // the completion's answer has been handled
        EXPECT_FALSE(dialog("rewardDialog"));
        // No dialog, but a word under the clock, which assistive technology hears as an alert.
        auto* note = find<QLabel>("timerFinishNote");
        ASSERT_TRUE(waitFor([&] { return note->isVisible(); }));
        EXPECT_EQ(note->text(), QStringLiteral("不足 10 分钟，本次记为中断，获得 5 经验值。"));
        // Asks for the label as a screen reader would meet it: the role must be an alert, and the
        // spoken name must be the text shown.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(note);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->role(), QAccessible::AlertMessage);
        EXPECT_EQ(spoken->text(QAccessible::Name), note->text());
    }
    if (GetParam().rewarded) {
        EXPECT_FALSE(find<QLabel>("timerFinishNote")->isVisible());
    }
    EXPECT_TRUE(waitFor([&] { return find<QAbstractButton>("startFocus") != nullptr; }));
}

// The two sides of the limit: 9 min 59 s is logged as an interruption, and exactly 10 min is
// already rewarded.
INSTANTIATE_TEST_SUITE_P(Thresholds, EarlyFinishTest,
                         ::testing::Values(EarlyCase{9 * 60000 + 59000, false}, EarlyCase{10 * 60000, true}));

TEST_F(TimerPageTest, InterruptionSendsTheTrimmedNoteAndCancelLogsNothing) {
    claimPet();
    startedAgo(60000);
    openWindow();

    click("internalInterruption");
    // No wait is needed: the dialog stands as soon as the click returns.
    ASSERT_TRUE(dialog("interruptionDialog"));
    EXPECT_EQ(text("interruptionDialogTitle"), QStringLiteral("内部中断"));
    // Cancelling leaves the session running. That nothing was logged shows at the end, where the
    // count of internal interruptions is still 0.
    click("cancelInterruption");
    EXPECT_TRUE(waitFor([&] { return !dialog("interruptionDialog"); }));
    EXPECT_EQ(text("phaseLine"), QStringLiteral("专注中..."));

    click("externalInterruption");
    auto* field = find<QLineEdit>("interruptionNote");
    ASSERT_TRUE(field);
    EXPECT_TRUE(waitFor([&] { return window->focusWidget() == field; }));
    EXPECT_EQ(field->accessibleName(), QStringLiteral("输入中断原因..."));
    // The spaces on both sides are there to be trimmed; the stored note is compared without them.
    QTest::keyClicks(field, QStringLiteral("  phone call  "));
    QTest::keyClick(field, Qt::Key_Return); // Enter does not send
    // Gives a note sent by mistake the time to take effect, so that the dialog still being open
    // means something.
    sync();
    EXPECT_TRUE(dialog("interruptionDialog"));
    // The spoken name must lead to the very button that is clicked next.
    ASSERT_EQ(byAccessibleName(QStringLiteral("发送中断")), find<QWidget>("sendInterruption"));
    click("sendInterruption");
    // Sending closes the dialog and also ends the session, which is why the start button comes
    // back.
    ASSERT_TRUE(
        waitFor([&] { return !dialog("interruptionDialog") && find<QAbstractButton>("startFocus"); }));
    const auto snap = onSql([](DomainContext& ctx) { return loadTodaySnapshot(ctx); });
    ASSERT_EQ(snap.externalInterruptions.size(), 1u);
    EXPECT_EQ(snap.externalInterruptions[0].note, QStringLiteral("phone call"));
    EXPECT_EQ(snap.internalInterruptionCount, 0);
}

TEST_F(TimerPageTest, ChangeNoticeFromAnotherViewShowsTheRunningClock) {
    claimPet();
    openWindow();
    EXPECT_TRUE(find<QAbstractButton>("startFocus"));
    EXPECT_FALSE(page()->frameClock()->isTicking());

    // Another window starts a session and tells everyone.
    startedAgo(5 * 60000);
    // Stands for the other window. Its own callback is empty, since the page under test is the one
    // that has to react.
    ChangeBroadcast other([] {});
    other.broadcast();
    ASSERT_TRUE(waitFor([&] { return text("phaseLine") == QStringLiteral("专注中..."); }));
    // 5 of the 25 minutes have passed, so the clock comes up at 20:00 and not at the full time.
    EXPECT_EQ(page()->ringBlock()->mainText(), QStringLiteral("20:00"));
    EXPECT_TRUE(find<QAbstractButton>("finishEarly"));
    EXPECT_TRUE(page()->frameClock()->isTicking());

    // Hidden, nothing ticks; shown again, the clock goes on.
    window->hide();
    ASSERT_TRUE(waitFor([&] { return !page()->frameClock()->isTicking(); }));
    window->show();
    EXPECT_TRUE(waitFor([&] { return page()->frameClock()->isTicking(); }));
}

TEST_F(TimerPageTest, HiddenWindowStillReachesThePlannedEndWithOneWakeUp) {
    claimPet();
    // A one-minute session that began 59.7 s ago, so 300 ms are left when the window opens.
    startedAgo(60000 - 300, 1);
    openWindow();
    EXPECT_EQ(text("phaseLine"), QStringLiteral("专注中..."));
    window->hide();
    ASSERT_TRUE(waitFor([&] { return !page()->frameClock()->isTicking(); }));
    // 400 ms carries the clock 100 ms past the planned end, while the hidden page gets no frames.
    env.clock.advanceMs(400);
    // No frames arrive, yet the alert sees the session overdue at its end.
    EXPECT_TRUE(waitFor([&] { return controller().phase() == TimerPhase::Overdue; }));
    EXPECT_FALSE(page()->frameClock()->isTicking());
}

TEST_F(TimerPageTest, ShowThoughtsCommandOpensTheThoughtList) {
    openWindow();
    // A second channel in the role of the mini window; it ignores whatever it receives and is used
    // for sending.
    UiCommandChannel mini([](const QString&) {});
    mini.send(QStringLiteral("show-thoughts"));
    ASSERT_TRUE(waitFor([&] { return dialog("thoughtListDialog") != nullptr; }));
    EXPECT_TRUE(find<QLabel>("thoughtListEmpty")->isVisible());
}

TEST_F(TimerPageTest, TheDayCardStaysInSightAtTheMinimumSizeAndGoesBelowBothColumnsWhenThereIsRoom) {
    openWindow();
    auto* dayCard = find<QWidget>("dayCard");
    ASSERT_TRUE(dayCard);
    // The card's rectangle is mapped into the page's parent, the visible area. The whole card has
    // to lie inside, so a card cut off at the edge does not count.
    const auto inSight = [&] {
        const QWidget* view = page()->parentWidget();
        const QRect card(dayCard->mapTo(view, QPoint(0, 0)), dayCard->size());
        return view->rect().contains(card);
    };
    auto* thoughts = find<QWidget>("thoughtCard");
    // The sizes go up and back down, so the day card has to move out of the left column and return
    // to it in the same window.
    for (const QSize size :
         {QSize(960, 640), QSize(1280, 860), QSize(1920, 1040), QSize(1280, 860), QSize(960, 640)}) {
        window->resize(size);
        ASSERT_TRUE(waitFor([&] { return window->size() == size; }));
        QCoreApplication::processEvents();
        // 700 px parts the 640 px height, where the card sits in the left column, from the larger
        // ones.
        const bool small = size.height() < 700;
        EXPECT_EQ(page()->dayCardInLeftColumn(), small) << size.height();
        // The layout settles within the next passes of the event loop (a size hint changed by the resize).
        EXPECT_TRUE(waitFor(inSight)) << size.height();
        if (!small) { // below both columns: under the side panel's bottom edge
            EXPECT_GT(dayCard->y(), find<QWidget>("timerCard")->geometry().bottom());
        }
        // A window that fills a large screen is filled: the columns grow down to the day card, which
        // ends near the view's bottom; below that the thoughts' card keeps its 380 px.
        const auto filled = [&] {
            // The space between the card's bottom edge and the bottom of the view, measured in the
            // view's coordinates.
            const QWidget* view = page()->parentWidget();
            const int below = view->height() - (dayCard->mapTo(view, QPoint(0, 0)).y() + dayCard->height());
            return below < 80 && thoughts->height() > 380;
        };
        // Just the 1040 px height gets here. At the other sizes the thoughts' card has to be
        // exactly 380 px high, also after the window has shrunk again.
        if (size.height() >= 1000)
            EXPECT_TRUE(waitFor(filled)) << size.height();
        else
            EXPECT_TRUE(waitFor([&] { return thoughts->height() == 380; })) << size.height();
    }
}

TEST(BonusHint, FollowsTheCountOfSessionsDoneToday) {
    // The count is of sessions already done, so 4 is the state before the fifth. There the inbox
    // decides: empty gives 2x, while an open entry keeps 3x. From 5 the cases show 1x, from 8 they
    // show 0.5x, and at 10 the basic experience alone.
    const struct {
        int count;
        bool inboxEmpty;
        const char* hint;
    } cases[] = {{0, true, "3x满加成"},  {0, false, "3x满加成"}, {4, true, "2x加成"},
                 {4, false, "3x满加成"}, {5, true, "1x加成"},    {7, true, "1x加成"},
                 {8, true, "0.5x加成"},  {9, true, "0.5x加成"},  {10, false, "仅基础经验"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimerController::bonusHintFor(c.count, c.inboxEmpty), QString::fromUtf8(c.hint))
            << c.count << " " << c.inboxEmpty;
}

TEST(RingBlockMotion, BlinksAndBouncesOnTheirPeriods) {
    // Blinking repeats after 800 ms: bright from 0 to 399, dimmed from 400 to 799. The values on
    // both sides of each change pin the boundaries.
    EXPECT_FALSE(RingBlock::blinkDimmed(0));
    EXPECT_FALSE(RingBlock::blinkDimmed(399));
    EXPECT_TRUE(RingBlock::blinkDimmed(400));
    EXPECT_TRUE(RingBlock::blinkDimmed(799));
    EXPECT_FALSE(RingBlock::blinkDimmed(800));
    EXPECT_DOUBLE_EQ(RingBlock::bounceOffsetAt(0), 0);
    // 270 and 540 ms are 30 % and 60 % of a 900 ms round; at 899 the offset is nearly back to 0,
    // hence the small tolerance.
    EXPECT_DOUBLE_EQ(RingBlock::bounceOffsetAt(270), -6);
    EXPECT_DOUBLE_EQ(RingBlock::bounceOffsetAt(540), 4);
    EXPECT_NEAR(RingBlock::bounceOffsetAt(899), 0, 0.01);
}

TEST(RingBlockRepaint, RepaintsOnlyWhenSomethingVisibleChanges) {
    RingBlock ring;
    TimerDisplay d;
    d.restoring = false;
    d.phase = TimerPhase::Running;
    d.mainText = QStringLiteral("16:40");
    // Fits the text: 16:40 left of 25 minutes is 1000 of 1500 s, so a third has passed.
    d.progress = 1.0 / 3;
    ring.setDisplay(d, -1);
    // Taken after the first display, which may ask for a repaint itself; what counts below is the
    // difference.
    const int before = ring.repaintRequests();
    // A frame later the arc has moved by far less than a pixel and the text is the same.
    d.progress += 16.0 / 1500000;
    ring.setDisplay(d, -1);
    EXPECT_EQ(ring.repaintRequests(), before);
    d.mainText = QStringLiteral("16:39");
    ring.setDisplay(d, -1);
    EXPECT_EQ(ring.repaintRequests(), before + 1);
}

} // namespace
} // namespace rz::test
