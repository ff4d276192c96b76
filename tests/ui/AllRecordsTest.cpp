// The every-record page: reached from the data center, its year switcher, the heatmap's keyboard walk
// and its states.

#include "MainWindowFixture.h"

#include "core/Instant.h"
#include "persistence/SqliteStore.h"
#include "ui/records/AllRecordsController.h"
#include "ui/records/AllRecordsPage.h"
#include "ui/records/DayRecordList.h"
#include "ui/records/YearHeatmap.h"

#include <QLocale>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <memory>

namespace rz::test {
namespace {

// Drives the every-record page through the main window and reads back its texts, heatmap and
// button states. Sessions are written straight into the table on the SQL thread, normally before
// the window opens, and the page then loads them on its own. Since that load is asynchronous,
// tests wait with showsYear before they read any figure. The fixture makes Chinese the default
// locale for the test and restores the earlier one when it is destroyed. The shading and text
// rules are checked separately, without a window.
class AllRecordsTest : public MainWindowFixture {
protected:
    ~AllRecordsTest() override { QLocale::setDefault(m_locale); }
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    // `n` completed sessions on a local date of the clock's zone, the first at 23:30 so that the later
    // ones start after midnight's UTC turn and end on the next day.
    void sessionsOn(const QDate& day, int n) {
        // Session k starts k half-hours before 23:30, so eight of them reach back to 20:00. Beyond
        // 48 the time would wrap round to 23:30 of the same date. The cast is unchecked and relies
        // on the context holding a SqliteStore.
        onSql([&](DomainContext& ctx) {
            auto& db = static_cast<SqliteStore&>(ctx.store).database();
            for (int k = 0; k < n; ++k) {
                const qint64 start = QDateTime(day, QTime(23, 30).addSecs(-k * 1800), env.clock.timeZone())
                                         .toMSecsSinceEpoch();
                // The end lies 45 minutes after the start, so the session begun at 23:30 ends at
                // 00:15 on the next date. The expected counts hold only if a session belongs to
                // the day it starts on.
                db.execute(QStringLiteral(
                               "INSERT INTO pomodoro_sessions (start_time, end_time, duration_minutes, "
                               "completed, pet_xp_gained, overtime_seconds) VALUES ($1, $2, 25, 1, 20, 0)"),
                           {instantFromMs(start), instantFromMs(start + 45 * 60000)});
            }
        });
    }
    // Opens the data center and follows its "查看全部记录".
    void openFromDataCenter() {
        openWindow();
        window->showPage(QStringLiteral("data-center"));
        click("allRecords");
        // A failure here returns from this helper only, so the calling test still runs its next
        // line.
        ASSERT_EQ(window->currentPage(), QStringLiteral("all-records"));
    }
    // A widget that does not exist counts as not visible, so tests can also ask about parts the
    // page has not built.
    bool visible(const QString& name) const {
        auto* w = find<QWidget>(name);
        return w && w->isVisible();
    }
    bool enabled(const QString& name) const {
        auto* w = find<QWidget>(name);
        return w && w->isEnabled();
    }
    YearHeatmap* heatmap() const { return find<YearHeatmap>("yearHeatmap"); }
    // The heatmap puts the text of its focused day in its accessible name, which is how the tests
    // follow the keyboard.
    QString focusedDay() const { return heatmap() ? heatmap()->accessibleName() : QString(); }
    // Content, map and label must agree before a year counts as shown. The content's visibility is
    // tested first, so the map is dereferenced only once the content is up.
    bool showsYear(int year) {
        return waitFor([&] {
            return visible("allRecordsContent") && heatmap()->year() == year &&
                   text("yearLabel") == QString::number(year);
        });
    }

    // Taken when the fixture is constructed, before SetUp changes the default. That default is
    // process-wide, so later tests would inherit it if it were not put back.
    QLocale m_locale;
};

TEST(AllRecordsRulesTest, ShadesAndTexts) {
    using C = AllRecordsController;
    // The pairs sit on the edges of the bands: 0, then 1 to 2, 3 to 4, 5 to 7, and 8 or more.
    const std::pair<int, int> shades[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2},
                                          {5, 3}, {7, 3}, {8, 4}, {30, 4}};
    for (const auto& [count, level] : shades)
        EXPECT_EQ(C::shadeLevel(count), level) << count;
    // One ordered ramp: each shade darker than the one before, ending in the red accent.
    for (int level = 1; level <= 4; ++level)
        EXPECT_LT(C::shadeColor(level).lightness(), C::shadeColor(level - 1).lightness()) << level;
    EXPECT_EQ(C::shadeColor(4), QColor(0xE9, 0x4B, 0x35));
    // Checked under whatever default locale the run has, unlike the summaries below.
    EXPECT_EQ(C::dayText(QDate(2026, 5, 13), 8), QStringLiteral("2026年5月13日 周三 · 8 个番茄"));
    YearFigures f;
    // Above a thousand, so that the group separator appears in the summary.
    f.total = 1223;
    f.bestDay = QDate(2026, 5, 13);
    f.bestCount = 8;
    // This test has no fixture to restore the locale. The checks in between are EXPECTs, which do
    // not return early, so the last line is reached even if one fails.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(C::yearSummary(2026, f), QStringLiteral("2026年: 共 1,223 个番茄，最佳一天 5月13日 8 个"));
    // With no sessions the best-day part is left out altogether.
    EXPECT_EQ(C::yearSummary(2026, YearFigures{}), QStringLiteral("2026年: 共 0 个番茄"));
    QLocale::setDefault(before);
}

TEST_F(AllRecordsTest, TheHeatmapWalksByDayWeekAndYearFromTheKeyboard) {
    // The clock: Wednesday 2026-05-13 in Shanghai. History from 2025 on.
    sessionsOn(QDate(2025, 3, 2), 2);
    // This day and the next form a run across the new year, which the yearly streaks below must
    // cut in two.
    sessionsOn(QDate(2025, 12, 31), 4);
    sessionsOn(QDate(2026, 1, 1), 1);
    sessionsOn(QDate(2026, 5, 12), 3);
    sessionsOn(QDate(2026, 5, 13), 8);
    openFromDataCenter();
    ASSERT_TRUE(showsYear(2026));
    EXPECT_EQ(find<QWidget>("rail-settings")->property("lit").toBool(), true);
    EXPECT_TRUE(enabled("earlierYear"));
    EXPECT_FALSE(enabled("laterYear"));
    // 1 + 3 + 8 sessions in 2026; the six of 2025 stay out.
    EXPECT_EQ(text("yearTotalFigureValue"), QStringLiteral("12"));
    EXPECT_EQ(text("bestDayFigureValue"), QStringLiteral("5月13日 · 8"));
    // 12 and 13 May are the year's only neighbouring days with sessions.
    EXPECT_EQ(text("longestStreakFigureValue"), QStringLiteral("2d"));
    EXPECT_EQ(text("bestWeekdayFigureValue"), QStringLiteral("周三"));
    EXPECT_EQ(heatmap()->accessibleDescription(),
              QStringLiteral("2026年: 共 12 个番茄，最佳一天 5月13日 8 个"));
    // Newest first, in the data center's row format.
    const DayRecordModel& rows = find<DayRecordList>("dayList")->model();
    // Only days with sessions get a row, so three dates give three rows.
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.index(0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("5月13日周三: 8 番茄"));
    EXPECT_EQ(rows.index(2).data(Qt::AccessibleTextRole).toString(), QStringLiteral("1月1日周四: 1 番茄"));

    ASSERT_TRUE(tabTo(QStringLiteral("yearHeatmap")));
    EXPECT_EQ(focusedDay(), QStringLiteral("2026年5月13日 周三 · 8 个番茄"));
    EXPECT_EQ(text("heatmapCaption"), focusedDay());
    // Up and Down move by a day, Left and Right by a week, Home and End to the ends of the year. A
    // move that would leave the year stays put, as Up and Left do on 1 January.
    const struct {
        Qt::Key key;
        const char16_t* day;
    } walk[] = {
        {Qt::Key_Up, u"2026年5月12日 周二 · 3 个番茄"},     {Qt::Key_Left, u"2026年5月5日 周二 · 0 个番茄"},
        {Qt::Key_Right, u"2026年5月12日 周二 · 3 个番茄"},  {Qt::Key_Down, u"2026年5月13日 周三 · 8 个番茄"},
        {Qt::Key_Home, u"2026年1月1日 周四 · 1 个番茄"},    {Qt::Key_Up, u"2026年1月1日 周四 · 1 个番茄"},
        {Qt::Key_Left, u"2026年1月1日 周四 · 1 个番茄"},    {Qt::Key_End, u"2026年12月31日 周四 · 0 个番茄"},
        {Qt::Key_Right, u"2026年12月31日 周四 · 0 个番茄"},
    };
    // Each step starts where the one before ended, so the order of the table matters. The last
    // leaves the focus on 31 December, where Page Up begins.
    for (const auto& step : walk) {
        key(step.key);
        EXPECT_EQ(focusedDay(), QString::fromUtf16(step.day)) << step.key;
    }

    // Page Up: the year before, on the same day; the keyboard stays on the map.
    key(Qt::Key_PageUp);
    ASSERT_TRUE(showsYear(2025));
    EXPECT_EQ(focusedName(), QStringLiteral("yearHeatmap"));
    EXPECT_EQ(focusedDay(), QStringLiteral("2025年12月31日 周三 · 4 个番茄"));
    EXPECT_FALSE(enabled("earlierYear"));
    EXPECT_TRUE(enabled("laterYear"));
    EXPECT_EQ(text("longestStreakFigureValue"), QStringLiteral("1d")) << "the run into 2026 ends with 2025";
    EXPECT_EQ(heatmap()->accessibleDescription(),
              QStringLiteral("2025年: 共 6 个番茄，最佳一天 12月31日 4 个"));
    key(Qt::Key_PageUp); // no year before the first
    // Nothing is meant to change here, so there is no condition to wait for; sync() comes before
    // the check instead.
    sync();
    EXPECT_EQ(heatmap()->year(), 2025);
    key(Qt::Key_PageDown);
    ASSERT_TRUE(showsYear(2026));
    // The day and month survive the trip to 2025 and back.
    EXPECT_EQ(focusedDay(), QStringLiteral("2026年12月31日 周四 · 0 个番茄"));

    click("backButton");
    EXPECT_EQ(window->currentPage(), QStringLiteral("data-center"));
}

TEST_F(AllRecordsTest, AnEmptyHistoryShowsTheCurrentYearOnly) {
    openFromDataCenter();
    ASSERT_TRUE(showsYear(2026));
    EXPECT_FALSE(enabled("earlierYear"));
    EXPECT_FALSE(enabled("laterYear"));
    EXPECT_TRUE(visible("emptyYearText"));
    EXPECT_EQ(text("emptyYearText"), QStringLiteral("这一年还没有完成的番茄。"));
    EXPECT_FALSE(visible("dayList"));
    EXPECT_EQ(text("yearTotalFigureValue"), QStringLiteral("0"));
    // Figures that name a day show a dash when there is none, while the counts show zero.
    EXPECT_EQ(text("bestDayFigureValue"), QStringLiteral("—"));
    EXPECT_EQ(text("longestStreakFigureValue"), QStringLiteral("0d"));
    EXPECT_EQ(text("bestWeekdayFigureValue"), QStringLiteral("—"));
    EXPECT_EQ(heatmap()->accessibleDescription(), QStringLiteral("2026年: 共 0 个番茄"));
}

TEST_F(AllRecordsTest, LoadingThenErrorThenRetry) {
    openWindow();
    // The SQL thread is busy, so the page is drawn while its load is under way.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Frees the SQL thread even when an assertion returns early; the posted loop would otherwise
    // never end.
    const auto unblock = qScopeGuard([release] { *release = true; });
    // The flag is held by value through a shared pointer, so it outlives the test body if the loop
    // is still running.
    env.sql->post([release] {
        while (!*release)
            QThread::yieldCurrentThread();
    });
    window->showPage(QStringLiteral("all-records"));
    ASSERT_TRUE(waitFor([&] { return visible("loadingText"); }));
    EXPECT_FALSE(visible("allRecordsContent"));
    EXPECT_FALSE(visible("errorBox"));
    *release = true;
    ASSERT_TRUE(showsYear(2026));
    EXPECT_FALSE(visible("loadingText"));

    // The view takes the table's name but has only an id column, so a query for session times
    // fails. The renamed table keeps the real data.
    onSql([](DomainContext& ctx) {
        auto& db = static_cast<SqliteStore&>(ctx.store).database();
        db.execute(QStringLiteral("ALTER TABLE pomodoro_sessions RENAME TO kept_sessions"));
        db.execute(QStringLiteral("CREATE VIEW pomodoro_sessions AS SELECT 1 AS id"));
    });
    // The page is already current; showing it again is expected to start a new load, which now
    // meets the view.
    window->showPage(QStringLiteral("all-records"));
    ASSERT_TRUE(waitFor([&] { return visible("errorBox"); }));
    EXPECT_TRUE(text("errorText").startsWith(QStringLiteral("错误: ")));
    EXPECT_FALSE(visible("allRecordsContent"));
    // The view has to go first, since the table cannot take its name back while the view holds it.
    onSql([](DomainContext& ctx) {
        auto& db = static_cast<SqliteStore&>(ctx.store).database();
        db.execute(QStringLiteral("DROP VIEW pomodoro_sessions"));
        db.execute(QStringLiteral("ALTER TABLE kept_sessions RENAME TO pomodoro_sessions"));
    });
    click("retryLoad");
    ASSERT_TRUE(showsYear(2026));
    EXPECT_FALSE(visible("errorBox"));
}

} // namespace
} // namespace rz::test
