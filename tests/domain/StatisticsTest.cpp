/*
 * Checks the pomodoro totals, the streak and the daily records against session rows placed at
 * chosen local times, and the strict parser for stored instants. Rows hold UTC text while the
 * figures go by local days, so the fixture's clock and zone decide which day a session falls on.
 * The zone must be set before sessions are added.
 */
#include "domain/Statistics.h"
#include "DomainFixture.h"
#include "core/Instant.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

class StatisticsTest : public ::testing::Test, public test::DomainFixture {
protected:
    // A session row as the service leaves it, started at a local wall time.
    void session(const char* localStart, bool completed) {
        SessionRecord s;
        s.startTime = instantFromMsLocal(localStart);
        // A session of no length will do, since the expected figures depend only on its start and
        // on completed.
        s.endTime = s.startTime;
        s.completed = completed;
        onSql([&] { store->createSession(s); });
    }
    // Reads the wall time in the clock's current zone and writes it as UTC. In Asia/Shanghai,
    // 2024-06-01 00:00 becomes 2024-05-31T16:00:00.000Z.
    QString instantFromMsLocal(const char* wall) {
        return QDateTime::fromMSecsSinceEpoch(localMs(wall, clock.timeZone()), QTimeZone::utc())
            .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    }
    std::vector<DailyRecord> records(int days) {
        return run([days](DomainContext& c) { return listDailyRecords(c, days); });
    }
};

// WithParamInterface adds only the zone parameter; TestWithParam would bring in a second
// ::testing::Test base.
class StatisticsZoneTest : public StatisticsTest, public ::testing::WithParamInterface<const char*> {};

} // namespace

TEST_F(StatisticsTest, AnEmptyHistory) {
    EXPECT_EQ(run(countTotalPomodoros), 0);
    EXPECT_EQ(run(countMonthPomodoros), 0);
    EXPECT_EQ(run(computeStreakDays), 0);
    // Days without sessions are listed with 0, newest first, and today is one of the seven.
    const std::vector<DailyRecord> week = records(7);
    ASSERT_EQ(week.size(), 7u);
    EXPECT_EQ(week.front(), (DailyRecord{"2024-05-01", 0}));
    EXPECT_EQ(week.back(), (DailyRecord{"2024-04-25", 0}));
}

TEST_P(StatisticsZoneTest, FiguresAcrossAMonthBoundary) {
    setLocal("2024-06-02 10:00:00.000", QTimeZone(GetParam()));
    session("2024-05-30 12:00:00.000", false); // interrupted: never counts
    // In New York this start is already 1 June in UTC, so grouping by UTC day would move it into
    // the wrong month.
    session("2024-05-31 23:50:00.000", true);  // last day of the previous month
    session("2024-06-01 00:00:00.000", true);
    session("2024-06-01 08:00:00.000", true);
    session("2024-06-02 09:00:00.000", true);
    session("2024-06-02 09:30:00.000", false);

    EXPECT_EQ(run(countTotalPomodoros), 4);
    EXPECT_EQ(run(countMonthPomodoros), 3);
    // 31 May, 1 June and 2 June count; 30 May has only an interrupted session and ends the streak.
    EXPECT_EQ(run(computeStreakDays), 3);
    EXPECT_EQ(records(4), (std::vector<DailyRecord>{
                              {"2024-06-02", 1}, {"2024-06-01", 2}, {"2024-05-31", 1}, {"2024-05-30", 0}}));
    EXPECT_EQ(records(7).back(), (DailyRecord{"2024-05-27", 0}));

    // Yesterday only: the streak is broken today.
    setLocal("2024-06-03 10:00:00.000", QTimeZone(GetParam()));
    EXPECT_EQ(run(computeStreakDays), 0);
    setLocal("2024-06-02 23:59:59.999", QTimeZone(GetParam()));
    EXPECT_EQ(run(computeStreakDays), 3);
}

INSTANTIATE_TEST_SUITE_P(Zones, StatisticsZoneTest, ::testing::Values("Asia/Shanghai", "America/New_York"));

TEST_F(StatisticsTest, UnreadableStartsCountButLieOnNoDay) {
    session("2024-05-01 07:00:00.000", true);
    // Inserted directly, because the session helper writes only well-formed instants. The total
    // counts these rows, but even the bare date of today adds nothing to that day's record.
    exec(QStringLiteral("INSERT INTO pomodoro_sessions (start_time, completed) VALUES ('garbage', 1)"));
    exec(QStringLiteral("INSERT INTO pomodoro_sessions (start_time, completed) VALUES ('2024-05-01', 1)"));
    EXPECT_EQ(run(countTotalPomodoros), 3);
    EXPECT_EQ(run(computeStreakDays), 1);
    EXPECT_EQ(records(1), (std::vector<DailyRecord>{{"2024-05-01", 1}}));
}

TEST(StoredInstantTest, OnlyTheExactStoredFormIsRead) {
    // The general parser msFromInstant serves as the reference for the valid forms.
    for (const char* valid : {"2024-05-01T08:30:00.000Z", "2024-02-29T23:59:59.999Z",
                              "1970-01-01T00:00:00.000Z", "2000-02-29T12:00:00.001Z"})
        EXPECT_EQ(msFromStoredInstant(valid), msFromInstant(QString::fromLatin1(valid))) << valid;
    // Some of these are valid ISO 8601, such as the one without milliseconds or with +00:00, yet
    // they are refused as well. 1900 was no leap year, while 2000 above was.
    for (const char* other :
         {"", "garbage", "2024-05-01", "2024-05-01T08:30:00Z", "2024-05-01T08:30:00.000+00:00",
          "2023-02-29T08:30:00.000Z", "1900-02-29T08:30:00.000Z", "2024-05-01T24:00:00.000Z",
          "2024-13-01T08:30:00.000Z", "2024-05-01T08:60:00.000Z", "2024-05-0aT08:30:00.000Z"})
        EXPECT_EQ(msFromStoredInstant(other), std::nullopt) << other;
}
