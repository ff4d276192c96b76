/*
 * Checks a focus session from its start through completion or interruption to the pet's reward and
 * the day's snapshot. Small helpers run one operation at a time on the SQL thread, and the tests
 * move a fixed clock between them, so durations and day borders are exact. A session must be
 * started before it can be completed or interrupted, and a second start is refused while one runs.
 * The day tests repeat in two zones to show that the figures follow the local date and not the UTC
 * one.
 */
#include "domain/FocusSessions.h"
#include "DomainFixture.h"
#include "domain/DailyReviewService.h"
#include "domain/DomainError.h"
#include "domain/PetGrowth.h"
#include "domain/ThoughtInbox.h"
#include "persistence/SqlError.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

class FocusSessionsTest : public ::testing::Test, public test::DomainFixture {
protected:
    SessionRecord start(int minutes = 25) {
        return run([minutes](DomainContext& c) { return startFocusSession(c, minutes); });
    }
    XpReward complete(CompletionInput input = {}) {
        return run([input](DomainContext& c) { return completeFocusSession(c, input); });
    }
    void interrupt(const char* type, const QString& note = {}) {
        run([&](DomainContext& c) { interruptFocusSession(c, QString::fromLatin1(type), note); });
    }
    // An empty string means that the operation succeeded. Only DomainError is caught, so an
    // SqlError still reaches the test.
    QString failure(const std::function<void(DomainContext&)>& op) {
        try {
            run(op);
        } catch (const DomainError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    TodaySnapshot snapshot() { return run(loadTodaySnapshot); }
    // Needs at least one pet, since front() of an empty list is undefined; callers run
    // ensureStarterPets first.
    PetRecord firstPet() { return run(listAllPets).front(); }
};

} // namespace

TEST(XpReward, RewardTable) {
    struct Case {
        int index, thoughts;
        bool full;
        int minutes;
        int xp;
        double multiplier;
    };
    // XP is ten times the multiplier throughout. Full sessions earn less as the index grows: 30
    // for the first, 20 for the second, 10 for the seventh, 5 for the ninth and nothing from the
    // tenth on. A few thoughts lift a middle session to 30, but too many do not: the fourth gets
    // 30 with two thoughts and 20 with four. A session that is not full is paid by its minutes: 9
    // give 5 and 10 give 15.
    const Case cases[] = {
        {1, 0, true, 25, 30, 3},  {1, 5, true, 25, 30, 3},    {2, 0, true, 25, 20, 2},
        {4, 2, true, 25, 30, 3},  {4, 0, true, 25, 20, 2},    {4, 4, true, 25, 20, 2},
        {5, 1, true, 25, 30, 3},  {7, 0, true, 25, 10, 1},    {8, 3, true, 25, 30, 3},
        {9, 0, true, 25, 5, 0.5}, {10, 2, true, 25, 0, 0},    {15, 0, true, 25, 0, 0},
        {3, 2, false, 9, 5, 0.5}, {3, 0, false, 10, 15, 1.5}, {1, 0, false, 0, 5, 0.5},
    };
    for (const Case& c : cases) {
        const XpReward r = calculateXpReward({c.index, c.thoughts, c.full, c.minutes});
        EXPECT_EQ(r.xp, c.xp) << c.index << " " << c.thoughts << " " << c.full << " " << c.minutes;
        EXPECT_DOUBLE_EQ(r.multiplier, c.multiplier);
    }
}

TEST_F(FocusSessionsTest, OneRunningSessionAtATimeWithExactFailureTexts) {
    EXPECT_EQ(failure([](DomainContext& c) { completeFocusSession(c, {}); }),
              QStringLiteral("No focus session is currently running."));
    EXPECT_EQ(failure([](DomainContext& c) { interruptFocusSession(c, QStringLiteral("internal"), {}); }),
              QStringLiteral("No focus session is currently running."));
    EXPECT_FALSE(run(getRunningSession));

    const SessionRecord s = start(40);
    EXPECT_EQ(s.startTime, QStringLiteral("2024-05-01T08:30:00.000Z"));
    EXPECT_EQ(s.durationMinutes, 40);
    EXPECT_GT(s.id, 0);
    EXPECT_EQ(run(getRunningSession), s);
    EXPECT_EQ(failure([](DomainContext& c) { startFocusSession(c, 25); }),
              QStringLiteral("A focus session is already running."));
    // The refused start has left no second row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pomodoro_sessions")), 1);
}

TEST_F(FocusSessionsTest, CompletionStoresOvertimeRoundedDownAndRaisesThePet) {
    run(ensureStarterPets);
    clock.setMs(test::ms("2024-05-01T09:00:00.000Z"));
    const SessionRecord s = start(25);
    // The planned end is 09:25:00, so 150.9 seconds have run over and 150 are stored.
    clock.setMs(test::ms("2024-05-01T09:27:30.900Z"));
    EXPECT_EQ(complete({1, 0, true, 27}), (XpReward{30, 3}));
    const auto row = select(QStringLiteral("SELECT * FROM pomodoro_sessions WHERE id = $1"), {s.id}).front();
    EXPECT_EQ(row.value(u"overtime_seconds").toLongLong(), 150);
    EXPECT_EQ(row.value(u"end_time").toString(), QStringLiteral("2024-05-01T09:27:30.900Z"));
    EXPECT_EQ(row.value(u"completed").toInt(), 1);
    EXPECT_EQ(row.value(u"pet_xp_gained").toDouble(), 30);
    EXPECT_EQ(firstPet().exp, 30);

    // Finished early at 09:15: no overtime.
    clock.setMs(test::ms("2024-05-02T09:00:00.000Z"));
    const SessionRecord early = start(25);
    clock.setMs(test::ms("2024-05-02T09:15:00.000Z"));
    EXPECT_EQ(complete({1, 0, false, 15}).xp, 15);
    // The session ended 600 seconds before its planned end; the stored value stops at zero and
    // does not go negative.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT overtime_seconds FROM pomodoro_sessions WHERE id = $1"), {early.id})
            .toLongLong(),
        0);
    EXPECT_FALSE(run(getRunningSession));
}

TEST_F(FocusSessionsTest, TheTenthSessionEarnsNothingButStillWritesTheStage) {
    run(ensureStarterPets);
    // Stage 'egg' does not fit level 1. The completion below adds no XP, so the corrected stage
    // shows that the pet's row is written all the same.
    exec(QStringLiteral("UPDATE pets SET level = 1, stage = 'egg' WHERE id = 1"));
    start();
    EXPECT_EQ(complete({10, 2, true, 25}).xp, 0);
    EXPECT_EQ(firstPet().stage, QStringLiteral("stage1"));
    EXPECT_EQ(firstPet().exp, 0);
}

TEST_F(FocusSessionsTest, InterruptionEndsTheSessionLogsItAndAwardsFive) {
    run(ensureStarterPets);
    const SessionRecord s = start();
    clock.advanceMs(9 * 60000 + 59000);
    // The note holds Chinese text as UTF-8 bytes, so it cannot go through fromLatin1 as the type
    // does.
    interrupt("internal", QString::fromUtf8(earlyFinishNote));
    const auto row = select(QStringLiteral("SELECT * FROM pomodoro_sessions WHERE id = $1"), {s.id}).front();
    EXPECT_EQ(row.value(u"completed").toInt(), 0);
    EXPECT_EQ(row.value(u"end_time").toString(), QStringLiteral("2024-05-01T08:39:59.000Z"));
    EXPECT_EQ(row.value(u"pet_xp_gained").toDouble(), 5);
    EXPECT_EQ(firstPet().exp, 5);

    const TodaySnapshot snap = snapshot();
    EXPECT_FALSE(snap.runningSession);
    // An interrupted session is paid but does not count as completed.
    EXPECT_EQ(snap.completedPomodoroCount, 0);
    ASSERT_EQ(snap.internalInterruptions.size(), 1u);
    EXPECT_EQ(snap.internalInterruptions[0].note, QStringLiteral("提前完成（未达奖励阈值）"));
    EXPECT_EQ(snap.internalInterruptions[0].sessionId, s.id);
    EXPECT_EQ(snap.interruptionCount, 1);
    EXPECT_EQ(snap.internalInterruptionCount, 1);
    EXPECT_EQ(snap.externalInterruptionCount, 0);
}

// A session's end is several writes (the session, the log of an interruption, the pet's reward). When
// the last of them fails, a full disk say, none is kept: the session is still running, nothing is
// logged, no pet has the reward, and the same action succeeds once the write goes through.
TEST_F(FocusSessionsTest, AnEndWhoseLastWriteFailsKeepsNoneOfItsWrites) {
    const struct {
        const char* name;
        std::function<void(DomainContext&)> end;
    } cases[] = {
        {"completion", [](DomainContext& c) { completeFocusSession(c, {}); }},
        {"interruption",
         [](DomainContext& c) {
             interruptFocusSession(c, QStringLiteral("external"), QStringLiteral("call"));
         }},
    };
    // One line of text for everything an end may change: each session as id:completed:end, the
    // number of interruptions and each pet as level:exp. Without coalesce a running session's
    // missing end would make its whole entry NULL, and group_concat would leave it out.
    const QString state = QStringLiteral(
        "SELECT (SELECT group_concat(id || ':' || completed || ':' || coalesce(end_time, '-'), ' ') FROM "
        "pomodoro_sessions) || ' | ' || (SELECT count(*) FROM interruptions) || ' | ' || (SELECT "
        "group_concat(level || ':' || exp, ' ') FROM pets)");
    run(ensureStarterPets);
    for (const auto& c : cases) {
        start();
        clock.advanceMs(25 * 60000);
        const QString before = scalar(state).toString();
        // The trigger hits the pet's update, which comes after the other writes of an end, so
        // those have already been made and must be taken back.
        exec(QStringLiteral("CREATE TEMP TRIGGER no_room BEFORE UPDATE ON pets BEGIN SELECT "
                            "RAISE(ABORT, 'database or disk is full'); END"));
        EXPECT_THROW(run(c.end), SqlError) << c.name;
        EXPECT_EQ(scalar(state).toString().toStdString(), before.toStdString()) << c.name;
        exec(QStringLiteral("DROP TRIGGER no_room"));
        // No new start comes before this call, so it succeeds only if the failed attempt left the
        // session running.
        run(c.end);
        EXPECT_FALSE(snapshot().runningSession) << c.name;
    }
    // One entry in all: completion logs none, and the failed interruption's entry was undone.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM interruptions")), 1);
}

TEST_F(FocusSessionsTest, SnapshotOfADay) {
    EXPECT_EQ(snapshot().reflection, QString());
    EXPECT_FALSE(snapshot().reviewSubmitted);

    // The minute added in each round gives every interruption its own timestamp, which the order
    // check below needs.
    for (const char* type : {"external", "internal", "external"}) {
        start();
        clock.advanceMs(60000);
        interrupt(type, QString::fromLatin1(type));
    }
    start();
    clock.advanceMs(25 * 60000);
    complete();
    const SessionRecord running = start();
    // Written through the store because submitting it would be refused: only one session is
    // completed so far.
    onSql([&] {
        store->saveDailyReview({QStringLiteral("2024-05-01"), QStringLiteral("ok"), true, {}, {}});
    });

    const TodaySnapshot snap = snapshot();
    EXPECT_EQ(snap.runningSession, running);
    EXPECT_EQ(snap.completedPomodoroCount, 1);
    EXPECT_EQ(snap.interruptionCount, 3);
    EXPECT_EQ(snap.externalInterruptionCount, 2);
    EXPECT_EQ(snap.internalInterruptionCount, 1);
    ASSERT_EQ(snap.externalInterruptions.size(), 2u);
    // Timestamps are fixed-width UTC text, so comparing them as text compares them in time.
    EXPECT_LT(snap.externalInterruptions[0].timestamp, snap.externalInterruptions[1].timestamp);
    EXPECT_EQ(snap.reflection, QStringLiteral("ok"));
    EXPECT_TRUE(snap.reviewSubmitted);
}

// Days end at local midnight, on both sides of Greenwich.
class DayBoundaryTest : public FocusSessionsTest, public ::testing::WithParamInterface<const char*> {
protected:
    QTimeZone zone() const { return QTimeZone(GetParam()); }
};

TEST_P(DayBoundaryTest, SessionsInterruptionsAndThoughtsBelongToTheirLocalDay) {
    ASSERT_TRUE(zone().isValid());
    setLocal("2024-03-09 23:50:00.000", zone()); // the night before New York's summer time
    start(25);
    clock.setMs(localMs("2024-03-09 23:59:00.000", zone()));
    run([](DomainContext& c) { return addInboxItem(c, QStringLiteral("late thought")); });
    EXPECT_EQ(snapshot().inboxItems.size(), 1u);

    // Midnight itself already belongs to the new day.
    clock.setMs(localMs("2024-03-10 00:00:00.000", zone()));
    EXPECT_TRUE(snapshot().inboxItems.empty()); // yesterday's open thought has left the inbox

    clock.setMs(localMs("2024-03-10 00:20:00.000", zone()));
    complete();
    EXPECT_EQ(snapshot().completedPomodoroCount, 0); // it counts for the day it started

    start(25);
    // 00:05 plus an hour is 01:05, after the start at 00:20 and still before New York's clocks
    // change at 02:00.
    clock.setMs(localMs("2024-03-10 00:05:00.000", zone()) + 3600000);
    interrupt("external", QStringLiteral("door"));
    const TodaySnapshot today = snapshot();
    EXPECT_EQ(today.interruptionCount, 1);

    // Looking back from the last millisecond of 9 March, the session started at 23:50 is counted
    // although it was completed after midnight, and the interruption of 10 March is not.
    setLocal("2024-03-09 23:59:59.999", zone());
    const TodaySnapshot yesterday = snapshot();
    EXPECT_EQ(yesterday.completedPomodoroCount, 1);
    EXPECT_EQ(yesterday.interruptionCount, 0);
    // New York is still at UTC-5 here, so this is 23:59:59.999 local time on 9 March.
    EXPECT_EQ(localDateKey(QStringLiteral("2024-03-10T04:59:59.999Z"), QTimeZone("America/New_York")),
              QStringLiteral("2024-03-09"));
    // An unreadable instant gives an empty key, which matches no day.
    EXPECT_EQ(localDateKey(QStringLiteral("not a time"), zone()), QString());
}

// Interruptions go by their own timestamp, unlike completed sessions, which go by their start. In
// Shanghai 23:40 and 00:05 are 15:40 and 16:05 UTC on the same 30 June, so only the local date
// separates them.
TEST_P(DayBoundaryTest, AnInterruptionJustAfterMidnightCountsForItsOwnDay) {
    setLocal("2024-06-30 23:40:00.000", zone());
    start(25);
    clock.setMs(localMs("2024-07-01 00:05:00.000", zone()));
    interrupt("internal");
    EXPECT_EQ(snapshot().internalInterruptionCount, 1);
    clock.setMs(localMs("2024-06-30 23:59:00.000", zone()));
    EXPECT_EQ(snapshot().interruptionCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Zones, DayBoundaryTest, ::testing::Values("Asia/Shanghai", "America/New_York"));
