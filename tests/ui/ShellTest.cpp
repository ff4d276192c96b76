/*
 * Tests the frame around the pages: which rail item is lit, where the back button leads, what
 * becomes of a page that is left and when the start-up update check runs. Tests move by clicks or
 * by showPage and then compare the window's page id, the lit items and the back label with what
 * they expect. The page table serves as the reference for one test, which walks through all its
 * entries, so a new page is covered without a new test.
 */
#include "MainWindowFixture.h"

#include "ui/common/PillButton.h"
#include "ui/shell/NavRail.h"
#include "ui/shell/Pages.h"
#include "updates/UpdateFlow.h"

#include "support/FakeUpdater.h"

namespace rz::test {
namespace {

using test::FakeUpdater;

// Counts the paint events a widget receives while it is watched.
struct PaintWatch : QObject {
    // The filter is installed on the widget but owned by the watch; Qt drops it by itself when the
    // watch is destroyed.
    explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints and is only observed.
        return false;
    }
    int paints = 0;
};

class ShellTest : public MainWindowFixture {
protected:
    // Joins the ids of all lit items without a separator. Comparing with one id thus also proves
    // that the others are dark: two lit items would give "timersettings", none an empty string.
    QString litItem() const {
        QString lit;
        for (const char* id : {"timer", "petdex", "habitat", "settings"})
            if (find<QWidget>(QStringLiteral("rail-") + QLatin1String(id))->property("lit").toBool())
                lit += QLatin1String(id);
        return lit;
    }
    // A page without a back button gives an empty string instead of a null access.
    QString backLabel() const {
        auto* back = find<QAbstractButton>("backButton");
        return back ? back->text() : QString();
    }
};

TEST_F(ShellTest, RailLightsTheOwningItemAndTheReviewReturnsWhereItWasOpenedFrom) {
    openWindow();
    EXPECT_EQ(window->currentPage(), QStringLiteral("timer"));
    EXPECT_EQ(litItem(), QStringLiteral("timer"));
    // Before the review has been opened from anywhere, it leads back to the settings.
    EXPECT_EQ(window->backTarget(QStringLiteral("today-review")), QStringLiteral("settings"));

    // From the timer page's history button: back leads home.
    click("openTodayReview");
    EXPECT_EQ(window->currentPage(), QStringLiteral("today-review"));
    // The lit item and the back target are separate: the review belongs to the settings on the
    // rail even when back leads to the timer.
    EXPECT_EQ(litItem(), QStringLiteral("settings"));
    EXPECT_EQ(backLabel(), QStringLiteral("主页"));
    click("backButton");
    EXPECT_EQ(window->currentPage(), QStringLiteral("timer"));

    // The rail leaves the back target alone.
    click("rail-petdex");
    EXPECT_EQ(litItem(), QStringLiteral("petdex"));
    click("rail-settings");
    // Opened by id and not by a click, the data center still lights the item of the page it
    // belongs to.
    window->showPage(QStringLiteral("data-center"));
    EXPECT_EQ(litItem(), QStringLiteral("settings"));
    click("backButton");
    EXPECT_EQ(window->currentPage(), QStringLiteral("settings"));
}

// The table is the only place that knows a page's rail item and back target: every entry must hold up.
TEST_F(ShellTest, EveryPageLightsItsRailItemAndGoesBackWhereTheTableSays) {
    openWindow();
    for (const PageInfo& info : pages()) {
        const QString id = QString::fromLatin1(info.id);
        window->showPage(id);
        // Stops the test here, as the checks below would otherwise read the previous page.
        ASSERT_EQ(window->currentPage(), id);
        EXPECT_EQ(litItem(), QLatin1String(info.railItem)) << info.id;
        if (!info.back)
            continue;
        // The label belongs to the page that back leads to, not to the page that shows the button.
        const PageInfo* target = findPage(QString::fromLatin1(info.back));
        ASSERT_TRUE(target) << info.id;
        EXPECT_EQ(backLabel(), QString::fromUtf8(target->backLabel)) << info.id;
        click("backButton");
        EXPECT_EQ(window->currentPage(), QLatin1String(info.back)) << info.id;
    }
}

TEST_F(ShellTest, AnUnknownPageIdLeavesTheShownPageAlone) {
    openWindow();
    // Comparing the widget as well as the id shows that the page was not rebuilt under the same
    // name.
    QWidget* shown = window->currentPageWidget();
    window->showPage(QStringLiteral("nowhere"));
    EXPECT_EQ(window->currentPage(), QStringLiteral("timer"));
    EXPECT_EQ(window->currentPageWidget(), shown);
    EXPECT_EQ(litItem(), QStringLiteral("timer"));
}

TEST_F(ShellTest, LeavingTheTimerPageDiscardsItsOpenDialog) {
    claimPet();
    startedAgo(60000);
    openWindow();
    click("internalInterruption");
    // A QPointer turns null when its object is destroyed. It can therefore tell a deleted dialog
    // from one that is only hidden, and is safe to test afterwards.
    const QPointer<ModalOverlay> open = dialog("interruptionDialog");
    ASSERT_TRUE(open);
    click("rail-petdex");
    click("rail-timer");
    waitForTimerPage();
    ASSERT_TRUE(waitFor([&] { return !open; })) << "the old page's dialog is still there";
    EXPECT_FALSE(dialog("interruptionDialog"));
    // Only the dialog is gone; the running session has survived the change of page.
    EXPECT_EQ(text("phaseLine"), QStringLiteral("专注中..."));
}

TEST_F(ShellTest, StartupUpdateCheckRunsOnceInsideTheHost) {
    FakeUpdater updater;
    env.context->updater = &updater;
    // Built by hand so that the updater is in place before the window exists.
    window = std::make_unique<MainWindow>(*env.context);
    window->show();
    ASSERT_TRUE(waitFor([&] { return updater.checks == 1; }));
    updater.answer(std::nullopt);
    window->hide();
    // The check follows the first paint; the window is painted again once shown again.
    PaintWatch painted(window.get());
    window->show();
    // Waiting for a real paint makes sure that the event which set off the first check has come
    // again. The sync then gives a second check the time to show up in the count.
    ASSERT_TRUE(waitFor([&] { return painted.paints > 0; }));
    sync();
    EXPECT_EQ(updater.checks, 1);
    EXPECT_EQ(window->updateFlow().state().status, UpdateStatus::UpToDate);
}

// The rail and the back buttons speak English with the English translation, titles read from the table.
TEST_F(ShellTest, RailAndBackLabelsInEnglish) {
    // Has to be there before the window is opened, so that its texts are made in English.
    const test::EnglishInterface english;
    ASSERT_TRUE(english.loaded());
    openWindow();
    for (const auto& [id, title] : {std::pair{"timer", "Pomodoro Timer"}, std::pair{"petdex", "Pet Index"},
                                    std::pair{"habitat", "Garden"}, std::pair{"settings", "Settings"}}) {
        auto* item = find<QWidget>(QStringLiteral("rail-") + QLatin1String(id));
        EXPECT_EQ(item->toolTip(), QLatin1String(title)) << id;
        EXPECT_EQ(item->accessibleName(), QLatin1String(title)) << id;
    }
    EXPECT_EQ(find<QWidget>("navRail")->accessibleName(), QStringLiteral("Navigation"));
    // The label names the target: all-records goes back to the data center, the other two to the
    // settings.
    for (const auto& [page, label] :
         {std::pair{"data-center", "Settings"}, std::pair{"all-records", "Data Center"},
          std::pair{"today-review", "Settings"}}) {
        window->showPage(QLatin1String(page));
        EXPECT_EQ(backLabel(), QLatin1String(label)) << page;
    }
}

} // namespace
} // namespace rz::test
