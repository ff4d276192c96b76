// The pet index, today review and data center pages, driven through their named controls.

#include "MainWindowFixture.h"

#include "core/Instant.h"
#include "core/UiLanguage.h"
#include "domain/DailyReviewService.h"
#include "persistence/SqliteStore.h"
#include "ui/common/EasingBar.h"
#include "ui/datacenter/DataCenterController.h"
#include "ui/datacenter/DataCenterPage.h"
#include "ui/petdex/PetdexController.h"
#include "ui/petdex/PetdexPage.h"
#include "ui/review/ReviewController.h"

#include <QLocale>
#include <QPlainTextEdit>

namespace rz::test {
namespace {

// Adds page helpers to the main window fixture. Rows are written through onSql and times come from
// env.clock, so a test must set the clock and its zone before it asks for local times.
class PagesTest : public MainWindowFixture {
protected:
    // Opens the window on the timer page (which seeds the starter eggs), then the page by id.
    void openPage(const QString& id) {
        openWindow();
        window->showPage(id);
    }
    // A session row started at a local wall time of the clock's zone.
    void session(const QDateTime& localStart, bool completed) {
        // The end is 25 minutes after the start (1,500,000 ms) whether or not the session counts
        // as completed.
        SessionRecord s;
        s.startTime = instantFromMs(localStart.toMSecsSinceEpoch());
        s.endTime = instantFromMs(localStart.toMSecsSinceEpoch() + 25 * 60000);
        s.completed = completed;
        onSql([s](DomainContext& ctx) { ctx.store.createSession(s); });
    }
    // Counts back in calendar days from the clock's current day in its own zone, so the result
    // shifts when a test moves the clock past midnight.
    QDateTime localAt(int daysAgo, int hour, int minute = 0) const {
        const QTimeZone zone = env.clock.timeZone();
        const QDate today = QDateTime::fromMSecsSinceEpoch(env.clock.nowMs(), zone).date();
        return QDateTime(today.addDays(-daysAgo), QTime(hour, minute), zone);
    }
    void patchPet(qint64 id, const PetPatch& patch) {
        onSql([id, patch](DomainContext& ctx) { ctx.store.updatePet(id, patch); });
    }
    // False both for a hidden widget and for a name that does not exist, so a mistyped name would
    // satisfy an EXPECT_FALSE. A widget inside a hidden parent counts as hidden too.
    bool visible(const QString& name) const {
        auto* w = find<QWidget>(name);
        return w && w->isVisible();
    }
    // The cards of the grid, in reading order.
    QList<qint64> cardIds() const {
        // Positions are taken relative to the window, because findChildren follows the object tree
        // and not the layout on screen.
        QList<std::pair<QPoint, qint64>> cards;
        for (PetCard* c : window->findChildren<PetCard*>())
            if (c->isVisible())
                cards.append({c->mapTo(window.get(), QPoint()), c->pet().id});
        // Top to bottom, then left to right. Cards of one row must share the same y for this to
        // give the reading order.
        std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
            return std::pair(a.first.y(), a.first.x()) < std::pair(b.first.y(), b.first.x());
        });
        QList<qint64> ids;
        for (const auto& c : cards)
            ids << c.second;
        return ids;
    }
    // Returns the first visible checked card it meets; it does not prove that no other card is
    // checked.
    std::optional<qint64> checkedCard() const {
        for (PetCard* c : window->findChildren<PetCard*>())
            if (c->isVisible() && c->isChecked())
                return c->pet().id;
        return std::nullopt;
    }
    QAbstractButton* button(const QString& name) const { return find<QAbstractButton>(name); }
    // Makes every later load fail: a view in place of the sessions table cannot be repaired.
    void damageDatabase() {
        // The table has to go first, as a view cannot take a name still in use. All session rows
        // are lost with it.
        onSql([](DomainContext& ctx) {
            auto& db = static_cast<SqliteStore&>(ctx.store).database();
            db.execute(QStringLiteral("DROP TABLE pomodoro_sessions"));
            db.execute(QStringLiteral("CREATE VIEW pomodoro_sessions AS SELECT 1 AS id"));
        });
    }
    // Leaves neither view nor table behind. The load that follows has to bring the table back, and
    // it comes back empty.
    void repairDatabase() {
        onSql([](DomainContext& ctx) {
            auto& db = static_cast<SqliteStore&>(ctx.store).database();
            db.execute(QStringLiteral("DROP VIEW pomodoro_sessions"));
        });
    }
};

// ---- Pet index ----

TEST_F(PagesTest, PetIndexOnAFreshDatabaseShowsTenLockedCardsWithTheFirstEggSelected) {
    openPage(QStringLiteral("petdex"));
    // The cards arrive with a later load, so the test waits for both the full grid and the
    // selection.
    ASSERT_TRUE(waitFor([&] { return cardIds().size() == 10 && checkedCard(); }));
    // Positive ids are stored pets, here the three starter eggs; negative ids are placeholders for
    // species without a record. 3 + 7 gives the ten cards.
    EXPECT_EQ(cardIds(), (QList<qint64>{1, 2, 3, -1, -2, -3, -4, -5, -6, -7}));
    EXPECT_EQ(checkedCard(), 1);
    EXPECT_EQ(button("setDisplayPet")->text(), QStringLiteral("解锁后可设为展示宠物"));
    EXPECT_FALSE(button("setDisplayPet")->isEnabled());
    EXPECT_EQ(text("petProgressText"), QStringLiteral("解锁后可查看成长进度。"));
    EXPECT_TRUE(visible("petProgressBar"));
    EXPECT_EQ(find<EasingBar>("petProgressBar")->value(), 0);
    // Locked records show the element alone.
    EXPECT_EQ(text("petDetailElement"), QStringLiteral("火"));

    // A species that cannot be obtained yet: no bar, the button says so.
    QTest::mouseClick(find<PetCard>("petCard-4"), Qt::LeftButton);
    // A card is named "petCard" plus its id, so petCard-4 is the placeholder with id -4. The
    // details are checked without waiting because the click updates them at once.
    EXPECT_EQ(text("petDetailName"), QStringLiteral("水滴兽"));
    EXPECT_EQ(text("petProgressText"), QStringLiteral("该宠物暂未开放，敬请期待。"));
    EXPECT_FALSE(visible("petProgressBar"));
    EXPECT_EQ(button("setDisplayPet")->text(), QStringLiteral("暂未开放"));
    EXPECT_FALSE(button("setDisplayPet")->isEnabled());

    // No unlocked egg: the "egg" filter leaves nothing.
    click("filterEgg");
    ASSERT_TRUE(waitFor([&] { return visible("petGridEmpty"); }));
    EXPECT_TRUE(cardIds().isEmpty());
    // With no card to select, the detail side changes to its own empty text and hides the button.
    EXPECT_TRUE(visible("petDetailEmpty"));
    EXPECT_EQ(text("petDetailEmpty"), QStringLiteral("暂无宠物数据。"));
    EXPECT_FALSE(visible("setDisplayPet"));
}

TEST_F(PagesTest, PetIndexShowsGrowthOfAnOwnedPetAndFiltersMoveTheSelection) {
    claimPet();
    // onSql hands back the function's result, so the database work is finished when it returns.
    const qint64 owned = onSql([](DomainContext& ctx) { return getDisplayPet(ctx)->id; });
    // Level 1 with 20 experience: level 2 needs 60, which leaves 40 to gain and fills 20 / 60, or
    // 33 percent, of the bar.
    PetPatch grown;
    grown.level = 1;
    grown.exp = 20;
    grown.stage = QStringLiteral("stage1");
    patchPet(owned, grown);
    openPage(QStringLiteral("petdex"));
    ASSERT_TRUE(waitFor([&] { return checkedCard() == owned; }));
    EXPECT_EQ(cardIds().front(), owned);
    EXPECT_EQ(text("petProgressText"), QStringLiteral("再获得 40 经验值将升级为第2级。"));
    EXPECT_EQ(find<EasingBar>("petProgressBar")->value(), 33);
    // Only the ending is compared, since the element in front depends on which egg was claimed.
    EXPECT_TRUE(text("petDetailElement").endsWith(QStringLiteral(" · stage1阶段成长")));
    // The display pet's button stays enabled and sets the same pet again.
    EXPECT_EQ(button("setDisplayPet")->text(), QStringLiteral("当前展示宠物"));
    EXPECT_TRUE(button("setDisplayPet")->isEnabled());

    click("filterOwned");
    ASSERT_TRUE(waitFor([&] { return cardIds() == QList<qint64>{owned}; }));
    click("filterEgg");
    ASSERT_TRUE(waitFor([&] { return visible("petGridEmpty"); })) << "a stage1 pet is no egg";
    click("filterLocked");
    // Ten cards less the owned one: two starter eggs still locked and the seven placeholders.
    ASSERT_TRUE(waitFor([&] { return cardIds().size() == 9; }));
    // The empty grid before this left nothing selected, so the first card of the new list takes
    // the selection.
    EXPECT_EQ(checkedCard(), cardIds().front());
    EXPECT_EQ(button("setDisplayPet")->text(), QStringLiteral("解锁后可设为展示宠物"));
}

TEST_F(PagesTest, SettingTheDisplayPetReloadsAndSelectsIt) {
    claimPet();
    const qint64 first = onSql([](DomainContext& ctx) { return getDisplayPet(ctx)->id; });
    // Picks a starter egg other than the claimed one, whichever that was.
    const qint64 second = first == 1 ? 2 : 1;
    PetPatch unlock;
    unlock.is_unlocked = true;
    // Unlocked before the page opens, so that its first load already sees the pet as owned.
    patchPet(second, unlock);
    openPage(QStringLiteral("petdex"));
    ASSERT_TRUE(waitFor([&] { return checkedCard() == first; }));
    QTest::mouseClick(find<PetCard>(QStringLiteral("petCard%1").arg(second)), Qt::LeftButton);
    ASSERT_EQ(button("setDisplayPet")->text(), QStringLiteral("设为展示宠物"));
    click("setDisplayPet");
    // The button read differently just before the click, so this text can only come from the
    // change being applied.
    ASSERT_TRUE(waitFor([&] { return button("setDisplayPet")->text() == QStringLiteral("当前展示宠物"); }));
    EXPECT_EQ(checkedCard(), second);
    // Asks the database as well, so a page that merely redrew its button would not pass.
    EXPECT_EQ(onSql([](DomainContext& ctx) { return getDisplayPet(ctx)->id; }), second);
}

// One row of pet figures with the expected text and rounded percentage; what is printed when the
// row fails.
struct DetailCase {
    const char* what;
    bool unlocked;
    qint64 level, exp;
    const char16_t* text;
    int percent;
};

class PetDetailTest : public ::testing::TestWithParam<DetailCase> {};

TEST_P(PetDetailTest, ProgressTextAndBar) {
    const DetailCase& c = GetParam();
    // The record is built by hand and never stored: detailOf works from the values alone. The
    // made-up species and stage also exercise the fallback for the picture.
    PetRecord pet;
    pet.id = 4;
    pet.key = QStringLiteral("noSuchSpecies");
    pet.stage = QStringLiteral("stage9");
    pet.is_unlocked = c.unlocked;
    pet.level = c.level;
    pet.exp = c.exp;
    const auto d = PetdexController::detailOf(pet, std::nullopt);
    EXPECT_EQ(d.progressText, QString::fromUtf16(c.text)) << c.what;
    EXPECT_EQ(qRound(d.progressPercent), c.percent) << c.what;
    // Unknown species and stages still have a picture to show.
    EXPECT_FALSE(d.pictureOf.isEmpty());
}

// Level 0 needs 120 experience and level 1 needs 60. So 30 at level 0 leaves 90 and fills 25
// percent, while 75 at level 1 is held at 0 left and 100 percent. Negative level and experience
// count as 0, giving 120 left for level 1. A locked pet ignores its figures.
INSTANTIATE_TEST_SUITE_P(
    Cases, PetDetailTest,
    ::testing::Values(DetailCase{"an egg's own level", true, 0, 30, u"再获得 90 经验值将升级为第1级。", 25},
                      DetailCase{"level 1", true, 1, 20, u"再获得 40 经验值将升级为第2级。", 33},
                      DetailCase{"experience past the need", true, 1, 75, u"再获得 0 经验值将升级为第2级。",
                                 100},
                      DetailCase{"negative figures", true, -3, -5, u"再获得 120 经验值将升级为第1级。", 0},
                      DetailCase{"locked", false, 4, 50, u"解锁后可查看成长进度。", 0}));

// ---- Today review ----

TEST(ReviewButtonTest, StatesInOrder) {
    // The first matching state wins: saving, then submitted, then the count. The first row is also
    // submitted and has enough pomodoros, yet shows saving; the second can be changed even with a
    // count of 0.
    const struct {
        bool saving, submitted;
        int count;
        const char16_t* label;
        bool enabled;
    } cases[] = {{true, true, 5, u"保存中...", false},
                 {false, true, 0, u"提交修改", true},
                 {false, false, 0, u"还需 2 个番茄", false},
                 {false, false, 1, u"还需 1 个番茄", false},
                 {false, false, 2, u"提交今日复盘", true}};
    for (const auto& c : cases) {
        const auto b = ReviewController::buttonFor(c.saving, c.submitted, c.count);
        EXPECT_EQ(b.label, QString::fromUtf16(c.label));
        EXPECT_EQ(b.enabled, c.enabled) << b.label.toStdString();
    }
}

TEST_F(PagesTest, ReviewShowsTheDayAndRewardsOnlyTheFirstSubmission) {
    session(localAt(0, 7), true);
    session(localAt(0, 8), true);
    session(localAt(1, 8), true); // yesterday's does not count
    onSql([&](DomainContext& ctx) {
        // The records are added out of time order (08:40, 09:05, 07:12), so the order expected on
        // the page has to come from sorting and not from insertion.
        const auto add = [&](const char* type, const QString& note, int hour, int minute) {
            InterruptionRecord r;
            r.type = QString::fromLatin1(type);
            r.note = note;
            r.timestamp = instantFromMs(localAt(0, hour, minute).toMSecsSinceEpoch());
            ctx.store.createInterruption(r);
        };
        add("internal", QStringLiteral("刷手机"), 8, 40);
        add("external", QString(), 9, 5);
        add("internal", QString::fromUtf8(earlyFinishNote), 7, 12);
    });
    openPage(QStringLiteral("today-review"));
    // The snapshot clock's day: Wednesday 13 May 2026.
    EXPECT_EQ(text("pageTitle"), QStringLiteral("今日回顾 - 2026/05/13星期三"));
    ASSERT_TRUE(waitFor([&] { return text("completedFigureValue") == QStringLiteral("2"); }));
    // Two internal and one external; finishing early is recorded as an internal interruption and
    // is counted as well.
    EXPECT_EQ(text("interruptionFigureValue"), QStringLiteral("3"));
    // Oldest first, local HH:MM; an empty note leaves its cell empty.
    EXPECT_EQ(text("internalNote0"), QString::fromUtf8(earlyFinishNote));
    EXPECT_EQ(text("internalTime0"), QStringLiteral("07:12"));
    EXPECT_EQ(text("internalNote1"), QStringLiteral("刷手机"));
    EXPECT_EQ(text("internalTime1"), QStringLiteral("08:40"));
    EXPECT_EQ(text("externalNote0"), QString());
    EXPECT_EQ(text("externalTime0"), QStringLiteral("09:05"));

    auto* box = find<QPlainTextEdit>("reviewText");
    EXPECT_EQ(box->placeholderText(), QStringLiteral("打断原因，改进计划"));
    box->setFocus();
    // The surrounding spaces are deliberate: the box keeps them as typed, while the stored review
    // is trimmed.
    box->insertPlainText(QStringLiteral("  少看手机  "));
    EXPECT_EQ(button("submitReview")->text(), QStringLiteral("提交今日复盘"));
    click("submitReview");
    ASSERT_TRUE(waitFor([&] { return dialog("reviewRewardDialog"); }));
    EXPECT_TRUE(text("reviewRewardText").startsWith(QStringLiteral("你获得了 +50 经验值")));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("  少看手机  "));
    const auto saved =
        onSql([](DomainContext& ctx) { return ctx.store.getDailyReview(QStringLiteral("2026-05-13")); });
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->content, QStringLiteral("少看手机"));
    click("reviewRewardOk");
    ASSERT_TRUE(waitFor([&] { return !dialog("reviewRewardDialog"); }));

    // The second save only updates: no dialog, 0 experience, the first submission time kept.
    ASSERT_TRUE(waitFor([&] { return button("submitReview")->text() == QStringLiteral("提交修改"); }));
    // Moves the clock by a minute so that the update time must differ from the first one;
    // otherwise the last check could not tell an update from no save at all.
    env.clock.advanceMs(60000);
    box->setPlainText(QStringLiteral("改成早睡"));
    click("submitReview");
    // The first save also left a result, with 50 experience. Waiting for 0 makes sure that the
    // second save's result is the one seen.
    ASSERT_TRUE(waitFor([&] {
        auto r = window->findChild<ReviewController*>();
        return r && !r->saving() && r->lastResult() && r->lastResult()->xp == 0;
    }));
    // The reward dialog is decided with the result itself: none for an update.
    EXPECT_FALSE(dialog("reviewRewardDialog"));
    const auto updated =
        onSql([](DomainContext& ctx) { return ctx.store.getDailyReview(QStringLiteral("2026-05-13")); });
    EXPECT_EQ(updated->content, QStringLiteral("改成早睡"));
    EXPECT_EQ(updated->submittedAt, saved->submittedAt);
    EXPECT_NE(updated->updatedAt, saved->updatedAt);
}

TEST_F(PagesTest, ReviewPressedAfterMidnightIsANewDaysFirstSubmission) {
    // The clock is set before the sessions are added because localAt counts from it; both sessions
    // belong to the 13th.
    env.clock.setMs(QDateTime(QDate(2026, 5, 13), QTime(23, 58), env.clock.timeZone()).toMSecsSinceEpoch());
    session(localAt(0, 9), true);
    session(localAt(0, 10), true);
    // Submitted directly, without the page, so the page opens on a day that already has a review
    // and offers to change it.
    onSql([](DomainContext& ctx) { submitDailyReview(ctx, QStringLiteral("昨天的")); });
    openPage(QStringLiteral("today-review"));
    ASSERT_TRUE(waitFor([&] { return button("submitReview")->text() == QStringLiteral("提交修改"); }));
    EXPECT_EQ(find<QPlainTextEdit>("reviewText")->toPlainText(), QStringLiteral("昨天的"));

    env.clock.advanceMs(3 * 60000); // 00:01 on the 14th
    find<QPlainTextEdit>("reviewText")->setPlainText(QStringLiteral("新的一天"));
    click("submitReview");
    // The page still shows the 13th, but the submission is judged by the clock's day at the press.
    // The 14th has no completed pomodoros, so it is refused and not saved as a change to
    // yesterday's review.
    ASSERT_TRUE(waitFor([&] { return visible("reviewError"); }));
    EXPECT_EQ(text("reviewError"), QStringLiteral("至少完成 2 个番茄才能提交复盘。"));
    // A refusal must not cost the user the text just typed.
    EXPECT_EQ(find<QPlainTextEdit>("reviewText")->toPlainText(), QStringLiteral("新的一天"));
    EXPECT_FALSE(
        onSql([](DomainContext& ctx) { return ctx.store.getDailyReview(QStringLiteral("2026-05-14")); }));
    EXPECT_FALSE(dialog("reviewRewardDialog"));
}

// ---- Data center ----

TEST(DataCenterRulesTest, CountStatesColoursAndBarHeights) {
    using C = DataCenterController;
    // One count for each state. Sprint and Normal are different states that share one list colour,
    // so the colour alone cannot tell them apart.
    const struct {
        int count;
        C::CountState state;
        QColor listColour;
    } cases[] = {{8, C::CountState::Intense, QColor(0xE9, 0x54, 0x3F)},
                 {5, C::CountState::Efficient, QColor(0x5B, 0x8E, 0x55)},
                 {3, C::CountState::Sprint, QColor(0xC8, 0x61, 0x41)},
                 {2, C::CountState::Normal, QColor(0xC8, 0x61, 0x41)}};
    for (const auto& c : cases) {
        EXPECT_EQ(C::countState(c.count), c.state) << c.count;
        EXPECT_EQ(C::countColor(c.state), c.listColour) << c.count;
    }
    // Each bar is its count divided by the largest: with 4 on top, 2 gives 0.5. The fractions are
    // exact in binary, so they can be compared directly.
    EXPECT_EQ(C::barShares({{"a", 4}, {"b", 2}, {"c", 0}}), (std::vector<double>{1.0, 0.5, 0.0}));
    // With nothing but zeros the largest is 0, and the shares must be 0 and not the result of 0 /
    // 0.
    EXPECT_EQ(C::barShares({{"a", 0}, {"b", 0}}), (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(C::rowDate(QStringLiteral("2024-05-01")), QStringLiteral("5月1日周三"));

    // A default-constructed QLocale takes the current default. That default belongs to the whole
    // process, so it is put back for the tests that follow.
    const QLocale before;
    for (const auto language : {QLocale::Chinese, QLocale::English}) {
        QLocale::setDefault(QLocale(language));
        EXPECT_EQ(groupedNumber(1234), QStringLiteral("1,234"));
    }
    QLocale::setDefault(before);
}

TEST_F(PagesTest, DataCenterWithNoSessionsShowsZerosAndSevenEmptyBars) {
    openPage(QStringLiteral("data-center"));
    ASSERT_TRUE(waitFor([&] { return visible("dataCenterContent"); }));
    EXPECT_FALSE(visible("loadingText"));
    EXPECT_EQ(text("totalFigureValue"), QStringLiteral("0"));
    EXPECT_EQ(text("monthFigureValue"), QStringLiteral("0"));
    EXPECT_EQ(text("streakFigureValue"), QStringLiteral("0d"));
    auto* chart = find<DailyBarChart>("dailyChart");
    // Seven bars even without data: days without sessions are filled in with 0.
    EXPECT_EQ(chart->shares(), std::vector<double>(7, 0.0));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(text(QStringLiteral("dailyCount%1").arg(i)), QStringLiteral("0 番茄"));
    // Row 0 is today and each further row is a day earlier, so row 6 is 13 - 6, the 7th of May.
    EXPECT_EQ(text("dailyDate0"), QStringLiteral("5月13日周三"));
    EXPECT_EQ(text("dailyDate6"), QStringLiteral("5月7日周四"));
    // The button to every record opens that page.
    click("allRecords");
    EXPECT_EQ(window->currentPage(), QStringLiteral("all-records"));
}

TEST_F(PagesTest, DataCenterWeekWestOfGreenwichKeepsEachRowsOwnDate) {
    // The zone comes first, because the next line and localAt both read it from the clock. 21:30
    // in Los Angeles is 04:30 UTC on the 14th, so grouping by UTC date would put today's rows on
    // the wrong day.
    env.clock.setTimeZone(QTimeZone("America/Los_Angeles"));
    env.clock.setMs(QDateTime(QDate(2026, 5, 13), QTime(21, 30), env.clock.timeZone()).toMSecsSinceEpoch());
    // Completed sessions per day, today first, 23 in all. The 0 at index 4 ends the streak after
    // four days.
    const int week[] = {8, 5, 3, 2, 0, 4, 1};
    // Two sessions an hour from 17:00, the eighth at 20:30, which is still before the clock's
    // 21:30. In May 17:00 there is already 00:00 UTC of the next day.
    for (int day = 0; day < 7; ++day)
        for (int k = 0; k < week[day]; ++k)
            session(localAt(day, 17 + k / 2, k % 2 * 30), true); // evenings: the next day in UTC
    // Older history for a total above 999.
    onSql([&](DomainContext& ctx) {
        auto& db = static_cast<SqliteStore&>(ctx.store).database();
        // A single transaction spares a commit for each of the 1000 rows.
        db.execute(QStringLiteral("BEGIN"));
        // Ten rows a day from 40 to 139 days ago, clear of the week shown and of the streak. The
        // single parameter fills both start and end.
        for (int i = 0; i < 1000; ++i)
            db.execute(
                QStringLiteral("INSERT INTO pomodoro_sessions (start_time, end_time, duration_minutes, "
                               "completed, pet_xp_gained, overtime_seconds) VALUES ($1, $1, 25, 1, 10, 0)"),
                {instantFromMs(localAt(40 + i / 10, 8).toMSecsSinceEpoch())});
        db.execute(QStringLiteral("COMMIT"));
    });
    const QLocale before;
    // Set before the page opens, so its texts are made under this locale, and put back once they
    // are on screen.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    openPage(QStringLiteral("data-center"));
    ASSERT_TRUE(waitFor([&] { return visible("dataCenterContent"); }));
    QLocale::setDefault(before);
    // 1000 older sessions plus the week's 23.
    EXPECT_EQ(text("totalFigureValue"), QStringLiteral("1,023"));
    EXPECT_EQ(text("streakFigureValue"), QStringLiteral("4d"));
    EXPECT_EQ(text("dailyDate0"), QStringLiteral("5月13日周三"));
    EXPECT_EQ(text("dailyCount0"), QStringLiteral("8 番茄"));
    EXPECT_EQ(text("dailyDate1"), QStringLiteral("5月12日周二"));
    EXPECT_EQ(text("dailyCount1"), QStringLiteral("5 番茄"));
    // Five is the Efficient state, so the label must carry that state's colour.
    EXPECT_EQ(find<QLabel>("dailyCount1")->palette().color(QPalette::WindowText), QColor(0x5B, 0x8E, 0x55));
    const auto shares = find<DailyBarChart>("dailyChart")->shares();
    ASSERT_EQ(shares.size(), 7u);
    // Today's 8 is the week's largest count, so its bar is full; the day without sessions has
    // none.
    EXPECT_DOUBLE_EQ(shares[0], 1.0);
    EXPECT_DOUBLE_EQ(shares[4], 0.0);
    EXPECT_TRUE(find<DailyBarChart>("dailyChart")
                    ->accessibleDescription()
                    .startsWith(QStringLiteral("5月13日周三 8 番茄")));
}

// ---- Loads ----

TEST_F(PagesTest, APageLeftBeforeItsDataArrivesDropsTheResult) {
    openWindow();
    // Each page is left again straight away, without waiting in between, so its data comes back
    // when the page is no longer current.
    for (const char* id : {"petdex", "today-review", "data-center"}) {
        window->showPage(QString::fromLatin1(id));
        window->showPage(QStringLiteral("timer"));
    }
    waitForTimerPage();
    // Every load has come back and been handed on (or dropped).
    sync();
    EXPECT_EQ(window->currentPage(), QStringLiteral("timer"));
    // The pages must be gone from the window, not just hidden: a late result may neither bring one
    // back nor leave one behind.
    EXPECT_TRUE(window->findChildren<PetdexPage*>().isEmpty());
    EXPECT_TRUE(window->findChildren<DataCenterPage*>().isEmpty());
}

TEST_F(PagesTest, FailedLoadsKeepEachPagesSafeState) {
    // The window opens on an intact database, so the timer page can seed the starter eggs before
    // the damage is done.
    openWindow();
    damageDatabase();

    window->showPage(QStringLiteral("petdex"));
    sync(); // the failed load has come back
    // The seeded eggs are missing although their own table was not touched: a failed load supplies
    // no pets at all.
    EXPECT_EQ(cardIds(), (QList<qint64>{-1, -2, -3, -4, -5, -6, -7})) << "the placeholders alone";

    window->showPage(QStringLiteral("today-review"));
    sync();
    // This page shows no error here, only the figures of an empty day. With a count of 0 the
    // button asks for two pomodoros and stays disabled.
    EXPECT_EQ(text("completedFigureValue"), QStringLiteral("0"));
    EXPECT_EQ(text("internalNote0"), QStringLiteral("暂无内部打断"));
    EXPECT_EQ(text("externalTime0"), QStringLiteral("--:--"));
    EXPECT_EQ(button("submitReview")->text(), QStringLiteral("还需 2 个番茄"));
    EXPECT_FALSE(button("submitReview")->isEnabled());

    window->showPage(QStringLiteral("data-center"));
    ASSERT_TRUE(waitFor([&] { return visible("errorBox"); }));
    EXPECT_TRUE(text("errorText").startsWith(QStringLiteral("错误: ")));
    // The prefix is four characters long, so anything more means that a message follows it.
    EXPECT_GT(text("errorText").size(), 4);
    EXPECT_FALSE(visible("dataCenterContent"));
    // The repair comes before the click, so the retry alone has to clear the error and bring up
    // the content.
    repairDatabase();
    click("retryLoad");
    ASSERT_TRUE(waitFor([&] { return visible("dataCenterContent"); }));
    EXPECT_FALSE(visible("errorBox"));
    EXPECT_EQ(text("streakFigureValue"), QStringLiteral("0d"));
}

} // namespace
} // namespace rz::test
