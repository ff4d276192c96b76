/*
 * Tests what stands beside the timer: the list of noted thoughts and the choice of the pet. The
 * fixture fills the store before the window opens, the tests then act with mouse or keys, and each
 * change is followed from the widget through the controller to the stored order or pet. Saves
 * arrive later than the click, so the store is polled with waitFor; where nothing should happen, a
 * sync comes first to let a wrong change show. Dragging needs rows at their final places, so
 * laidOut has to hold before each drag.
 */
#include "MainWindowFixture.h"

#include "ui/common/PillButton.h"
#include "ui/timer/ThoughtList.h"

#include <QApplication>
#include <QMouseEvent>

namespace rz::test {
namespace {

class SidePanelTest : public MainWindowFixture {
protected:
    // A running session with thoughts added in this order (the newest shows first).
    void runningWithThoughts(const QStringList& added) {
        // Meant to run before openWindow, so that the window's first load already finds the
        // session and its thoughts.
        claimPet();
        startedAgo(60000);
        for (const QString& t : added)
            onSql([t](DomainContext& ctx) { addInboxItem(ctx, t); });
    }
    // The contents in the order the store returns them, which is the order a drop has to change.
    QStringList inbox() {
        QStringList out;
        for (const ThoughtRecord& t : onSql([](DomainContext& ctx) { return listInboxItems(ctx); }))
            out << t.content;
        return out;
    }
    // Asks the list again at each call, because a reorder may leave other rows at the same index.
    // Out of range gives null, which lets a waitFor poll before the row is there.
    ThoughtRow* row(ThoughtList* list, int index) {
        const auto rows = list->rows();
        return index < int(rows.size()) ? rows[size_t(index)] : nullptr;
    }
    // The list's rows are shown at their places, one under the other: a drop finds its row by them.
    bool laidOut(ThoughtList* list, int count) {
        // The count is compared as well, since a list still being filled could otherwise pass with
        // fewer rows.
        const auto rows = list->rows();
        if (!list->isVisible() || int(rows.size()) != count)
            return false;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i]->isVisible() || rows[i]->height() <= 0)
                return false;
            // QRect's bottom is the last pixel inside: a row at top 0 with height 30 has bottom
            // 29, so a next row at 30 passes. Rows still stacked on one spot fail.
            if (i > 0 && rows[i]->geometry().top() <= rows[i - 1]->geometry().bottom())
                return false;
        }
        return true;
    }
    // Presses on one row, moves past the drag distance and lets go over another row. On the way the
    // insertion line shows where the row will land: not over the row itself, and in the gap after the
    // target when it comes from above, before it when it comes from below.
    void drag(ThoughtList* list, ThoughtRow* from, ThoughtRow* onto) {
        const QPointF start(20, from->height() / 2.0);
        const QPointF startGlobal = from->mapToGlobal(start);
        // Both ends are fixed in global coordinates before the press, and are turned into the
        // dragged row's own coordinates for each event.
        const QPointF end = onto->mapToGlobal(QPointF(onto->width() / 2.0, onto->height() / 2.0));
        auto moveTo = [&](QPointF global) {
            // Sent to the pressed row even when the pointer is over another one, as Qt does while
            // a button is held. The held left button must be in the event, or it would count as a
            // plain hover.
            QMouseEvent move(QEvent::MouseMove, from->mapFromGlobal(global), global, Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(from, &move);
        };
        QTest::mousePress(from, Qt::LeftButton, {}, start.toPoint());
        // One pixel past the distance is enough to start the drag and still leaves the pointer
        // over the row itself.
        moveTo(startGlobal + QPointF(0, QApplication::startDragDistance() + 1));
        EXPECT_TRUE(from->isDragging());
        EXPECT_TRUE(controller().draggedItem());
        QWidget* line = list->dropLine();
        EXPECT_FALSE(line->isVisible()) << "over the dragged row itself a drop changes nothing";
        moveTo(end);
        EXPECT_TRUE(line->isVisible());
        // The line is compared by its centre, with some room for its thickness and for the gap
        // between rows.
        const int lineY = line->geometry().center().y();
        const QRect target = onto->geometry();
        // In the gap beside the target; at the list's own edge over the target's edge.
        if (from->y() < onto->y()) {
            // With a target bottom of 59, a centre from 55 to 68 is accepted.
            EXPECT_GE(lineY, target.bottom() - 4);
            EXPECT_LE(lineY, target.bottom() + 1 + 8);
        } else {
            // With a target top of 60, a centre from 52 to 64 is accepted.
            EXPECT_LE(lineY, target.top() + 4);
            EXPECT_GE(lineY, target.top() - 8);
        }
        // A release names the button let go and lists those still held, which are none.
        QMouseEvent release(QEvent::MouseButtonRelease, from->mapFromGlobal(end), end, Qt::LeftButton,
                            Qt::NoButton, {});
        QApplication::sendEvent(from, &release);
        // The drag state is cleared with the release itself; storing the new order takes longer,
        // so the callers wait for that.
        EXPECT_FALSE(controller().draggedItem());
        EXPECT_FALSE(line->isVisible());
    }
};

// Drags once in each direction, because the side of the target on which the row lands depends on
// where it comes from.
TEST_F(SidePanelTest, DraggingRowsStoresTheOrderOfTheDrop) {
    runningWithThoughts({QStringLiteral("三"), QStringLiteral("二"), QStringLiteral("一")});
    openWindow();
    // Thoughts were added as third, second, first, and the newest comes first, so the list starts
    // in reading order.
    ASSERT_EQ(inbox(), (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
    click("showMoreThoughts");
    ASSERT_TRUE(dialog("thoughtListDialog"));
    auto* list = find<ThoughtList>("thoughtListAll");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor([&] { return laidOut(list, 3); }));

    // Downwards: the first lands after the third.
    drag(list, row(list, 0), row(list, 2));
    ASSERT_TRUE(waitFor([&] {
        return inbox() == QStringList{QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("一")};
    }));
    // The store changes before the list does. The second drag needs the new rows and their places,
    // so both are waited for; otherwise it could pick up a row of the old order.
    ASSERT_TRUE(
        waitFor([&] { return row(list, 0) && row(list, 0)->accessibleName() == QStringLiteral("二"); }));
    ASSERT_TRUE(waitFor([&] { return laidOut(list, 3); }));

    // Upwards: the third lands before the first.
    drag(list, row(list, 2), row(list, 0));
    // The second drag undoes the first, so the starting order is back.
    EXPECT_TRUE(waitFor([&] {
        return inbox() == QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    }));
}

// The target's index is taken from the full list, before the item is removed. Moving 1 onto 3: the
// index is 2, the rest is 2, 3, and inserting at 2 gives 2, 3, 1. Moving 3 onto 1 inserts at 0.
// That is why an item lands after a target below it and before one above it.
TEST(ReorderedIds, TakesTheItemOutAndPutsItAtTheTargetsIndex) {
    std::vector<ThoughtRecord> items(3);
    for (int i = 0; i < 3; ++i)
        items[size_t(i)].id = i + 1;
    using Ids = std::vector<qint64>;
    EXPECT_EQ(TimerController::reorderedIds(items, 1, 3), (Ids{2, 3, 1}));
    EXPECT_EQ(TimerController::reorderedIds(items, 3, 1), (Ids{3, 1, 2}));
    EXPECT_EQ(TimerController::reorderedIds(items, 2, 3), (Ids{1, 3, 2}));
    // An unknown id on either side gives no order at all, so there is nothing to store.
    EXPECT_FALSE(TimerController::reorderedIds(items, 9, 1));
    EXPECT_FALSE(TimerController::reorderedIds(items, 1, 9));
}

TEST_F(SidePanelTest, AddingIsOnlyPossibleWhileASessionRunsAndTickingOffRemovesTheThought) {
    claimPet();
    openWindow();
    // The same input is used before and after the start, so the card has to keep it when a session
    // begins.
    auto* input = find<QLineEdit>("thoughtInput");
    EXPECT_FALSE(input->isEnabled());
    EXPECT_FALSE(find<QWidget>("addThoughtPlus")->isEnabled());
    EXPECT_FALSE(find<QWidget>("sendThought")->isEnabled());
    EXPECT_TRUE(find<QLabel>("thoughtCardEmpty")->isVisible());

    click("startFocus");
    ASSERT_TRUE(waitFor([&] { return input->isEnabled(); }));
    EXPECT_FALSE(find<QWidget>("sendThought")->isEnabled()); // nothing typed yet
    // The spaces around the text are there to show that they are trimmed: the inbox below holds
    // the bare text.
    input->insert(QStringLiteral("  回个邮件  "));
    QTest::keyClick(input, Qt::Key_Return); // Enter does not add
    // Lets an add set off by Enter reach the store, so that the empty inbox means something.
    sync();
    EXPECT_TRUE(inbox().isEmpty());
    click("sendThought");
    // The input is emptied with the click, before the thought has been stored.
    EXPECT_TRUE(input->text().isEmpty());
    ASSERT_TRUE(waitFor([&] { return inbox() == QStringList{QStringLiteral("回个邮件")}; }));
    // The tick button carries the thought in its accessible name, which makes it findable without
    // knowing its row.
    ASSERT_TRUE(waitFor([&] { return byAccessibleName(QStringLiteral("完成 回个邮件")) != nullptr; }));

    QTest::mouseClick(byAccessibleName(QStringLiteral("完成 回个邮件")), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return inbox().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return find<QLabel>("thoughtCardEmpty")->isVisible(); }));
}

TEST_F(SidePanelTest, CardShowsTheFirstTwoThoughtsAndTheListAllFive) {
    // Added from the oldest to the newest, so the last one in this list is shown first.
    runningWithThoughts({QStringLiteral("五"), QStringLiteral("四"), QStringLiteral("三"),
                         QStringLiteral("二"), QStringLiteral("一")});
    openWindow();
    // The card and the dialog each have a list of their own under a different name; only the
    // card's is cut to two.
    ASSERT_TRUE(waitFor([&] { return find<ThoughtList>("thoughtList")->rows().size() == 2; }));
    click("showMoreThoughts");
    ASSERT_TRUE(waitFor([&] { return find<ThoughtList>("thoughtListAll")->rows().size() == 5; }));
    // A click outside the dialog closes it.
    QTest::mouseClick(dialog("thoughtListDialog"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(waitFor([&] { return !dialog("thoughtListDialog"); }));
}

TEST_F(SidePanelTest, PetSelectionShowsOwnedPetsAndChoosingOneMakesItTheDisplayPet) {
    claimPet();
    // Unlocks the pets directly in the store, so that the window's first load finds more than one
    // to choose from.
    onSql([](DomainContext& ctx) {
        for (const PetRecord& pet : listAllPets(ctx)) {
            PetPatch unlock;
            unlock.is_unlocked = true;
            ctx.store.updatePet(pet.id, unlock);
        }
    });
    openWindow();
    EXPECT_EQ(find<QWidget>("petPicture")->toolTip(), QStringLiteral("点击选择宠物"));
    QTest::mouseClick(find<QWidget>("petPicture"), Qt::LeftButton);
    ASSERT_TRUE(dialog("petSelectionDialog"));
    EXPECT_TRUE(find<QWidget>("petChoice-1") && find<QWidget>("petChoice-2") && find<QWidget>("petChoice-3"));
    // Picks a pet that is not shown yet, or the choice would prove nothing: 3 if 2 is on display,
    // otherwise 2.
    const qint64 other = controller().displayPet()->id == 2 ? 3 : 2;
    click(QStringLiteral("petChoice-%1").arg(other));
    EXPECT_TRUE(waitFor([&] { return !dialog("petSelectionDialog"); }));
    // The controller shows the choice at once, while the store is given time to follow.
    EXPECT_EQ(controller().displayPet()->id, other);
    EXPECT_TRUE(
        waitFor([&] { return onSql([](DomainContext& ctx) { return getDisplayPet(ctx)->id; }) == other; }));

    // While a session runs the picture does nothing.
    click("startFocus");
    // The tooltip tells when the picture has learned of the session; a click before that could
    // still open the dialog.
    ASSERT_TRUE(
        waitFor([&] { return find<QWidget>("petPicture")->toolTip() == QStringLiteral("专注中无法切换"); }));
    QTest::mouseClick(find<QWidget>("petPicture"), Qt::LeftButton);
    sync();
    EXPECT_FALSE(dialog("petSelectionDialog"));
}

TEST_F(SidePanelTest, NamedControlsCarryTheirNamesForAssistiveTechnology) {
    claimPet();
    openWindow();
    // The start button appears once the first load has come back.
    ASSERT_TRUE(waitFor([&] { return byAccessibleName(QStringLiteral("开始专注")) != nullptr; }));
    // These are the names a screen reader would speak, looked up across buttons, the input, the
    // progress and the rail.
    for (const char* name : {"开始专注", "今日回顾", "打开小窗", "添加杂念...", "发送杂念", "经验值进度",
                             "查看更多", "番茄时钟", "宠物图鉴", "宠物家园", "设置", "Rororoz"})
        EXPECT_TRUE(byAccessibleName(QString::fromUtf8(name))) << name;
    // The tooltip may be shorter than the accessible name, so the two are checked apart.
    EXPECT_EQ(find<QWidget>("sendThought")->toolTip(), QStringLiteral("发送"));
    EXPECT_EQ(find<QWidget>("openMiniTimer")->toolTip(), QStringLiteral("打开小窗"));
}

// Alt+Up and Alt+Down on a thought's check button move it as a drag onto its neighbour would, and the
// focus follows it; at either end nothing moves.
TEST_F(SidePanelTest, AltArrowsMoveAThoughtAndTheFocusFollowsIt) {
    runningWithThoughts({QStringLiteral("三"), QStringLiteral("二"), QStringLiteral("一")});
    openWindow();
    click("showMoreThoughts");
    ASSERT_TRUE(dialog("thoughtListDialog"));
    auto* list = find<ThoughtList>("thoughtListAll");
    ASSERT_TRUE(list);
    // Visible rows are enough here: a move by key goes by the order of the rows and not by their
    // positions, so laidOut is not needed.
    ASSERT_TRUE(waitFor([&] { return list->rows().size() == 3 && list->isVisible(); }));
    // Looks the row up again on each poll, and returns false if the button has not got the focus
    // in time.
    const auto focusOn = [&](int index) {
        row(list, index)->checkButton()->setFocus(Qt::TabFocusReason);
        return waitFor([&] { return row(list, index)->checkButton()->hasFocus(); });
    };
    // Returns the thought and not the index, so the checks show that the focus moved along with
    // it. No focused row gives an empty string.
    const auto focusedThought = [&] {
        for (ThoughtRow* r : list->rows())
            if (r->checkButton()->hasFocus())
                return r->accessibleName();
        return QString();
    };

    ASSERT_TRUE(focusOn(0));
    // Goes to whatever has the focus, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] {
        return inbox() == QStringList{QStringLiteral("二"), QStringLiteral("一"), QStringLiteral("三")};
    }));
    // Waited for after the store, as the focus has to be on the thought again once the list shows
    // the new order.
    ASSERT_TRUE(waitFor([&] { return focusedThought() == QStringLiteral("一"); }));

    // Sent without setting the focus anew, so it only works if the focus really followed the
    // thought.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] {
        return inbox() == QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    }));
    ASSERT_TRUE(waitFor([&] { return focusedThought() == QStringLiteral("一"); }));

    // Already first: Alt+Up changes nothing (and a plain arrow is not a move).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    // A plain Down would move the first thought to second place if the modifier were ignored.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_FALSE(controller().draggedItem());
    EXPECT_EQ(inbox(), (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
}

} // namespace
} // namespace rz::test
