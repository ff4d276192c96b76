#include "domain/YearRecords.h"
#include "DomainFixture.h"
#include "core/Instant.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

// Daily counts of a year with the given (month, day, count) entries.
std::vector<int> countsOf(int year, std::initializer_list<std::array<int, 3>> days) {
    std::vector<int> counts(size_t(QDate(year, 1, 1).daysInYear()), 0);
    for (const auto& [month, day, n] : days)
        counts[size_t(QDate(year, 1, 1).daysTo(QDate(year, month, day)))] = n;
    return counts;
}

TEST(YearFiguresTest, Table) {
    const struct {
        const char* name;
        int year;
        std::vector<int> counts;
        YearFigures expected;
    } cases[] = {
        {"no session", 2025, countsOf(2025, {}), {0, QDate(), 0, 0, 0}},
        // Feb 29 (a Thursday) and Dec 31 (a Tuesday, the 366th day) tie: the earlier day is the best,
        // the earlier weekday the most focused.
        {"leap year with ties",
         2024,
         countsOf(2024, {{2, 29, 3}, {12, 31, 3}}),
         {6, QDate(2024, 2, 29), 3, 1, 2}},
        // January 1st is a Sunday, the last row of its column.
        {"year starting on a Sunday",
         2023,
         countsOf(2023, {{1, 1, 5}, {1, 2, 2}}),
         {7, QDate(2023, 1, 1), 5, 2, 7}},
        // A run to New Year's Eve is cut at the year's end; the longer run wins wherever it lies.
        {"runs at both ends",
         2025,
         countsOf(2025, {{1, 1, 1}, {1, 2, 1}, {12, 29, 1}, {12, 30, 2}, {12, 31, 1}}),
         {6, QDate(2025, 12, 30), 2, 3, 2}},
        {"a gap ends a run",
         2025,
         countsOf(2025, {{3, 1, 1}, {3, 2, 1}, {3, 4, 1}}),
         {3, QDate(2025, 3, 1), 1, 2, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(computeYearFigures(c.year, c.counts), c.expected) << c.name;
}

class YearCountsTest : public ::testing::Test, public test::DomainFixture {
protected:
    void session(const char* localStart, bool completed = true) {
        SessionRecord s;
        s.startTime = instantFromMs(localMs(localStart, clock.timeZone()));
        s.endTime = instantFromMs(localMs(localStart, clock.timeZone()) + 25 * 60000);
        s.completed = completed;
        onSql([&] { store->createSession(s); });
    }
    YearCounts load(int year) {
        return run([year](DomainContext& c) { return loadYearCounts(c, year); });
    }
    static int on(const YearCounts& y, int month, int day) {
        return y.counts[size_t(QDate(y.year, 1, 1).daysTo(QDate(y.year, month, day)))];
    }
};

TEST_F(YearCountsTest, AnEmptyHistoryHasOnlyTheCurrentYear) {
    setLocal("2026-05-13 09:00:00.000", test::eastZone());
    const YearCounts y = load(2020);
    EXPECT_EQ(y.year, 2026);
    EXPECT_EQ(y.firstYear, 2026);
    EXPECT_EQ(y.currentYear, 2026);
    EXPECT_EQ(y.today, QDate(2026, 5, 13));
    EXPECT_EQ(y.counts, std::vector<int>(365, 0));
}

TEST_F(YearCountsTest, SessionsBelongToTheLocalDateOfTheirStartAcrossSummerTime) {
    setLocal("2026-02-10 09:00:00.000", test::westZone());
    session("2024-12-30 21:00:00.000");
    session("2024-12-31 23:50:00.000"); // New Year's Day in UTC, still 2024 here
    session("2025-01-01 00:10:00.000");
    session("2025-01-02 08:00:00.000");
    session("2025-03-09 00:30:00.000"); // the day the clocks go forward
    session("2025-03-09 23:50:00.000");
    session("2025-03-10 08:00:00.000", false); // interrupted: never counts
    session("2025-11-02 01:30:00.000");        // the hour that repeats
    session("2025-12-31 23:30:00.000");
    exec(QStringLiteral("INSERT INTO pomodoro_sessions (start_time, completed) VALUES ('2025-06-01', 1)"));

    const YearCounts y = load(2025);
    EXPECT_EQ(y.firstYear, 2024);
    EXPECT_EQ(y.currentYear, 2026);
    EXPECT_EQ(on(y, 1, 1), 1);
    EXPECT_EQ(on(y, 1, 2), 1);
    EXPECT_EQ(on(y, 3, 9), 2);
    EXPECT_EQ(on(y, 3, 10), 0);
    EXPECT_EQ(on(y, 6, 1), 0);
    EXPECT_EQ(on(y, 11, 2), 1);
    EXPECT_EQ(on(y, 12, 31), 1);
    const YearFigures f = computeYearFigures(y.year, y.counts);
    EXPECT_EQ(f.total, 6);
    EXPECT_EQ(f.longestStreak, 2) << "the run from December 30th counts inside each year only";

    const YearCounts before = load(1990); // clamped to the first year
    EXPECT_EQ(before.year, 2024);
    ASSERT_EQ(before.counts.size(), 366u);
    EXPECT_EQ(on(before, 12, 30), 1);
    EXPECT_EQ(on(before, 12, 31), 1);
    EXPECT_EQ(computeYearFigures(2024, before.counts).total, 2);
    EXPECT_EQ(load(0).year, 2026);
    EXPECT_EQ(load(2031).year, 2026);
}

} // namespace
