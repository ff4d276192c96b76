/*
 * Checks when a day's review may be submitted, what the first submission of a day earns and what
 * later ones change. The tests run the domain functions against a database, move a fixed clock to
 * produce focus sessions and script the random draws in the order the egg roll uses them. Sessions
 * come before a first submission, because the rule counts those completed on the same local day.
 */
#include "DomainFixture.h"
#include "core/Instant.h"
#include "domain/DailyReviewService.h"
#include "domain/DomainError.h"
#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "persistence/SqlError.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

class DailyReviewTest : public ::testing::Test, public test::DomainFixture {
protected:
    // Every session runs its full 25 minutes and is completed with a 1-based index, which sets its
    // reward: 30 XP for the first and 20 for the second. The index starts again at 1 on each call.
    void completeSessions(int n) {
        for (int i = 0; i < n; ++i) {
            run([](DomainContext& c) { startFocusSession(c, 25); });
            clock.advanceMs(25 * 60000);
            run([i](DomainContext& c) { completeFocusSession(c, {i + 1, 0, true, 25}); });
        }
    }
    ReviewResult submit(const QString& text) {
        return run([&](DomainContext& c) { return submitDailyReview(c, text); });
    }
    std::optional<DailyReview> review(const char* day) {
        return onSql([&] { return store->getDailyReview(QString::fromLatin1(day)); });
    }
    // Gives the refusal's text, or an empty string when the submission went through. Other
    // exceptions, such as SqlError, pass on to the test.
    QString failure(const QString& text) {
        try {
            submit(text);
        } catch (const DomainError& e) {
            return e.message();
        }
        return {};
    }
};

} // namespace

TEST_F(DailyReviewTest, TheFirstSubmissionNeedsTwoCompletedSessionsToday) {
    run(ensureStarterPets);
    EXPECT_EQ(failure(QStringLiteral("x")), QStringLiteral("至少完成 2 个番茄才能提交复盘。"));
    completeSessions(1);
    // An interrupted session does not count.
    run([](DomainContext& c) { startFocusSession(c, 25); });
    run([](DomainContext& c) { interruptFocusSession(c, QStringLiteral("internal"), {}); });
    EXPECT_EQ(failure(QStringLiteral("x")), QStringLiteral("至少完成 2 个番茄才能提交复盘。"));
    EXPECT_FALSE(review("2024-05-01"));
}

TEST_F(DailyReviewTest, FirstSubmissionRewardsAndLaterOnesOnlyUpdate) {
    run(ensureStarterPets);
    completeSessions(2);
    // The clock stands still unless moved, so both instants stored by the first submission equal
    // this one. The update an hour later keeps the first of them and replaces the second.
    const QString firstAt = instantFromMs(clock.nowMs());

    random.push(0.0); // the egg roll; every starter species is owned, so no egg
    const ReviewResult first = submit(QString());
    EXPECT_EQ(first.xp, 50);
    EXPECT_FALSE(first.newEgg);
    // The roll is made even when no species is left to hatch.
    EXPECT_TRUE(random.exhausted());
    const PetRecord pet = run(listAllPets).front();
    EXPECT_EQ(pet.exp, 30 + 20 + 50); // the two sessions, then the review
    EXPECT_EQ(review("2024-05-01"), (DailyReview{"2024-05-01", "", true, firstAt, firstAt}));

    clock.advanceMs(3600000);
    // No draw is scripted here, so an update that rolled for an egg would fail the test.
    const ReviewResult update = submit(QStringLiteral("better"));
    EXPECT_EQ(update.xp, 0);
    EXPECT_FALSE(update.newEgg);
    EXPECT_EQ(run(listAllPets).front(), pet);
    EXPECT_EQ(review("2024-05-01"),
              (DailyReview{"2024-05-01", "better", true, firstAt, instantFromMs(clock.nowMs())}));
}

TEST_F(DailyReviewTest, FirstSubmissionAwardsFiftyAndMayHatchAnEgg) {
    // The only pet has a key outside the starter species, so all three starters are still unowned.
    PetRecord old;
    old.id = 4;
    old.key = QStringLiteral("oldKey");
    old.level = 0;
    old.is_unlocked = true;
    onSql([&] { store->createPet(old); });
    completeSessions(2); // 30 + 20 go to pet 4
    random.push(0.25);   // within the 30 % chance
    random.push(0.5);    // the second of three unowned starter species
    const ReviewResult r = submit(QStringLiteral("done"));
    EXPECT_EQ(r.xp, 50);
    ASSERT_TRUE(r.newEgg);
    EXPECT_EQ(r.newEgg->id, 5);
    EXPECT_EQ(r.newEgg->key, QStringLiteral("leafSprite"));
    EXPECT_EQ(r.newEgg->name, QStringLiteral("叶草精灵"));
    const std::vector<PetRecord> pets = run(listAllPets);
    ASSERT_EQ(pets.size(), 2u);
    // 30 + 20 + 50 to the old pet, still short of the egg's 120.
    EXPECT_EQ(pets[0].level, 0);
    EXPECT_EQ(pets[0].exp, 100);
    EXPECT_EQ(pets[1].exp, 0); // the new egg gets nothing of this award
}

TEST_F(DailyReviewTest, AStoredReviewNotMarkedSubmittedCountsAsNew) {
    onSql([&] {
        store->saveDailyReview({QStringLiteral("2024-05-01"),
                                QStringLiteral("old"),
                                false,
                                QStringLiteral("2024-05-01T01:00:00.000Z"),
                                {}});
    });
    // A stored row without the submitted mark does not get round the two-session rule.
    EXPECT_EQ(failure(QStringLiteral("new")), QStringLiteral("至少完成 2 个番茄才能提交复盘。"));
    completeSessions(2);
    // Outside the 30 % chance, so no second draw is needed to choose a species.
    random.push(0.9);
    EXPECT_EQ(submit(QStringLiteral("new")).xp, 50);
    EXPECT_EQ(review("2024-05-01")->submittedAt, instantFromMs(clock.nowMs()));
}

TEST_F(DailyReviewTest, AfterMidnightItIsANewDaysFirstSubmission) {
    // 22:00 in New York is already 02:00 on 2 May in UTC. The sessions end at 22:50, so the review
    // belongs to 1 May only by the local date.
    setLocal("2024-05-01 22:00:00.000", test::westZone());
    completeSessions(2);
    random.push(0.9);
    EXPECT_EQ(submit(QStringLiteral("day one")).xp, 50);
    clock.setMs(localMs("2024-05-02 00:01:00.000", test::westZone()));
    EXPECT_EQ(failure(QStringLiteral("again")), QStringLiteral("至少完成 2 个番茄才能提交复盘。"));
    EXPECT_EQ(review("2024-05-01")->content, QStringLiteral("day one"));
}

TEST_F(DailyReviewTest, AFirstSubmissionWhoseRewardCannotBeSavedIsNotSavedEither) {
    run(ensureStarterPets);
    completeSessions(2);
    const qint64 exp = count(QStringLiteral("SELECT sum(exp) FROM pets"));
    // Blocks updates of pets but not the write of the review, so a missing review afterwards shows
    // that the whole submission was undone. No draw is scripted for the failing call: the pet's
    // update has to fail before the egg roll.
    exec(QStringLiteral("CREATE TEMP TRIGGER no_room BEFORE UPDATE ON pets BEGIN SELECT "
                        "RAISE(ABORT, 'database or disk is full'); END"));
    EXPECT_THROW(submit(QStringLiteral("x")), SqlError);
    EXPECT_FALSE(review("2024-05-01"));
    exec(QStringLiteral("DROP TRIGGER no_room"));
    // Tried again, it is still the first submission and earns the reward.
    random.push(0.0);
    EXPECT_EQ(submit(QStringLiteral("x")).xp, 50);
    EXPECT_EQ(count(QStringLiteral("SELECT sum(exp) FROM pets")), exp + 50);
}
