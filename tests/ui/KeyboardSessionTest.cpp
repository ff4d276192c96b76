#include "MainWindowFixture.h"

#include "domain/ThoughtInbox.h"

namespace rz::test {
namespace {

using KeyboardSessionTest = MainWindowFixture;

// Sessions with the keyboard alone, as a screen reader user runs them: start, add a thought, interrupt
// with a note (which ends the session), start again and finish early, then a full session completed and
// its reward closed. While a
// dialog is open Tab and Shift+Tab never leave it, so Space cannot end the session behind it.
TEST_F(KeyboardSessionTest, AWholeSessionRunsByKeyboardAlone) {
    claimPet();
    openWindow();

    ASSERT_TRUE(tabTo("startFocus"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return text("phaseLine") == QStringLiteral("专注中..."); }));

    ASSERT_TRUE(tabTo("thoughtInput"));
    type(QStringLiteral("reply to mail"));
    ASSERT_TRUE(tabTo("sendThought"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return controller().snapshot().inboxItems.size() == 1; }));

    ASSERT_TRUE(tabTo("internalInterruption"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return dialog("interruptionDialog") != nullptr; }));
    EXPECT_EQ(focusedName(), QStringLiteral("interruptionNote"));
    type(QStringLiteral("a colleague asked"));
    ModalOverlay* open = dialog("interruptionDialog");
    for (int i = 0; i < 25; ++i) {
        key(i % 2 ? Qt::Key_Backtab : Qt::Key_Tab, i % 2 ? Qt::ShiftModifier : Qt::NoModifier);
        key(Qt::Key_Tab);
        ASSERT_TRUE(open->isAncestorOf(focused()))
            << "Tab left the dialog for " << focusedName().toStdString();
    }
    // Keys the dialog leaves alone go nowhere else.
    ASSERT_TRUE(tabTo("interruptionNote"));
    key(Qt::Key_Return);
    EXPECT_EQ(text("phaseLine"), QStringLiteral("专注中..."));
    EXPECT_TRUE(dialog("interruptionDialog"));
    ASSERT_TRUE(tabTo("sendInterruption"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return !dialog("interruptionDialog"); }));
    // The interruption ended the session and with it the button that opened the dialog: the focus goes
    // back into the page, never lost behind the closed dialog.
    ASSERT_TRUE(waitFor([&] { return page()->isAncestorOf(focused()); }))
        << "the focus went to " << focusedName().toStdString();
    const auto notes = onSql([](DomainContext& ctx) { return loadTodaySnapshot(ctx).internalInterruptions; });
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].note, QStringLiteral("a colleague asked"));

    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return text("phaseLine") == QStringLiteral("专注中..."); }));
    env.clock.advanceMs(11 * 60000);
    ASSERT_TRUE(tabTo("finishEarly"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return dialog("rewardDialog") != nullptr; }));
    EXPECT_EQ(text("rewardTitle"), QStringLiteral("不错！"));
    EXPECT_EQ(focusedName(), QStringLiteral("rewardContinue"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !dialog("rewardDialog"); }));

    ASSERT_TRUE(tabTo("startFocus"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return text("phaseLine") == QStringLiteral("专注中..."); }));
    env.clock.advanceMs(26 * 60000);
    ASSERT_TRUE(tabTo("completeTask"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return dialog("rewardDialog") != nullptr; }));
    EXPECT_EQ(text("rewardTitle"), QStringLiteral("太棒了！"));
    ASSERT_TRUE(tabTo("rewardContinue"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return !dialog("rewardDialog"); }));
    EXPECT_EQ(onSql([](DomainContext& ctx) { return loadTodaySnapshot(ctx).completedPomodoroCount; }), 2);
}

// The rail tells assistive technology which page is current and hands the keyboard to the page it opens.
TEST_F(KeyboardSessionTest, TheRailChecksTheCurrentPageAndMovesTheFocusIntoIt) {
    openWindow();
    auto checked = [&] {
        QStringList on;
        for (const char* id : {"timer", "petdex", "habitat", "settings"}) {
            auto* item = find<QAbstractButton>(QStringLiteral("rail-") + QLatin1String(id));
            EXPECT_TRUE(item->isCheckable()) << id;
            if (item->isChecked())
                on << QLatin1String(id);
        }
        return on;
    };
    EXPECT_EQ(checked(), QStringList{QStringLiteral("timer")});
    ASSERT_TRUE(tabTo("rail-settings"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return window->currentPage() == QStringLiteral("settings"); }));
    EXPECT_EQ(checked(), QStringList{QStringLiteral("settings")});
    // Pressing the current item again keeps it checked.
    QTest::mouseClick(find<QAbstractButton>("rail-settings"), Qt::LeftButton);
    EXPECT_EQ(checked(), QStringList{QStringLiteral("settings")});

    ASSERT_TRUE(tabTo("rail-timer"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return page() && page()->isAncestorOf(focused()); }))
        << "focus stayed on " << focusedName().toStdString();
}

} // namespace
} // namespace rz::test
