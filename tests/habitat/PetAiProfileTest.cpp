/*
 * Pins down the decision rules for a pet's behaviour: which state comes next, how long it lasts,
 * how many steps a walk has and which cells it tries first. The functions under test take the
 * moods and the random roll as plain arguments, so no generator or map is needed and the results
 * are repeatable. The order of candidate cells follows from their scores, so the numbers in the
 * scoring test also explain the cell lists.
 */
#include "habitat/PetAiProfile.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

constexpr UnitState IDLE = UnitState::IDLE;
constexpr UnitState WALK = UnitState::WALK;
constexpr UnitState SLEEP = UnitState::SLEEP;

TEST(PetAiProfile, ChooseNextState) {
    struct Case {
        UnitState from;
        double e, r;
        int k;
        double x;
        UnitState expected;
    };
    // Some rows come in pairs that bracket a limit: with e=0.55 and r=0.42 an idle pet walks on a
    // roll of 0.35 but stays idle on 0.34.
    const Case cases[] = {
        {IDLE, 0.95, 0.85, 0, 0.8, WALK},
        {IDLE, 0.15, 0.2, 0, 0.1, SLEEP},
        {WALK, 0.8, 0.7, 2, 0.9, WALK},
        {WALK, 0.2, 0.4, 0, 0.2, SLEEP},
        {SLEEP, 0.92, 0.05, 0, 0.3, IDLE},
        // Edges of the rules.
        {SLEEP, 0.5, 0.5, 0, 0.8, IDLE}, // a high roll wakes
        {SLEEP, 0.81, 0.5, 0, 0.79, SLEEP},
        {WALK, 0.2, 0.4, 2, 0.7, IDLE},   // tired but the roll says no sleep; too tired to go on
        {WALK, 0.8, 0.7, 0, 0.9, IDLE},   // no legs left
        {WALK, 0.8, 0.21, 2, 0.9, IDLE},  // not restless enough
        {IDLE, 0.28, 0.9, 0, 0.9, SLEEP}, // tiredness wins over restlessness
        {IDLE, 0.35, 0.68, 0, 0.0, WALK},
        {IDLE, 0.55, 0.42, 0, 0.35, WALK},
        {IDLE, 0.55, 0.42, 0, 0.34, IDLE},
        {IDLE, 0.4, 0.1, 0, 0.35, SLEEP},
        {IDLE, 0.41, 0.1, 0, 0.1, IDLE},
        // Moods and rolls outside 0..1 are clamped.
        {IDLE, 2.0, 5.0, 0, -1.0, WALK},
        {SLEEP, -1.0, 0.0, 0, 7.0, IDLE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PetAiProfile::choose_next_state(c.from, c.e, c.r, c.k, c.x), c.expected)
            << int(c.from) << " e=" << c.e << " r=" << c.r << " k=" << c.k << " x=" << c.x;
}

TEST(PetAiProfile, StateDurationFollowsTheMoods) {
    const double calm = PetAiProfile::state_duration(IDLE, 0.9, 0.1, 1.0);
    const double restless = PetAiProfile::state_duration(IDLE, 0.9, 0.95, 0.0);
    EXPECT_NEAR(calm, 3.0275, 1e-9);
    EXPECT_NEAR(restless, 0.98625, 1e-9);
    EXPECT_GT(PetAiProfile::state_duration(SLEEP, 0.1, 0.2, 1.0),
              PetAiProfile::state_duration(SLEEP, 0.9, 0.2, 0.0));
    EXPECT_DOUBLE_EQ(PetAiProfile::state_duration(SLEEP, 0.0, 0.0, 1.0), 8.0);
    EXPECT_DOUBLE_EQ(PetAiProfile::state_duration(SLEEP, 1.0, 0.0, 0.0), 2.5);
    EXPECT_DOUBLE_EQ(PetAiProfile::state_duration(IDLE, 0.5, 1.0, 0.0), 0.9);
    // A walk gets no time here; its length is counted in steps by walk_step_count.
    EXPECT_DOUBLE_EQ(PetAiProfile::state_duration(WALK, 0.5, 0.5, 0.5), 0.0);
}

TEST(PetAiProfile, WalkStepCount) {
    struct Case {
        double e, r, x;
        int expected;
    };
    // A roll of exactly 1.0 still gives 3 steps, and with e=0.59 even a roll of 0.99 gives a
    // single step.
    const Case cases[] = {
        {0.35, 0.35, 0.0, 1}, {0.85, 0.9, 0.99, 3}, {0.7, 0.72, 0.1, 2},
        {0.85, 0.9, 0.0, 2},  {0.85, 0.9, 1.0, 3},  {0.59, 0.9, 0.99, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PetAiProfile::walk_step_count(c.e, c.r, c.x), c.expected)
            << c.e << "," << c.r << "," << c.x;
}

TEST(PetAiProfile, CandidateCellsPreferTheHeadingAndPutRecentCellsBack) {
    const std::vector<Cell> cells = PetAiProfile::candidate_cells({10, 10}, {0, 1}, {{10, 11}}, 2);
    // Radius 2 yields the 4 cells one step away and the 8 cells two steps away, without the start
    // cell.
    ASSERT_EQ(cells.size(), 12u);
    EXPECT_EQ(cells.front(), (Cell{10, 12}));
    const auto at = [&](Cell c) { return std::find(cells.begin(), cells.end(), c) - cells.begin(); };
    EXPECT_GT(at({10, 11}), at({10, 9}));
    EXPECT_EQ(cells.back(), (Cell{10, 11})); // 64, below every other candidate

    // Radius 4 facing along a row: straight ahead first, equal scores in generation order.
    const std::vector<Cell> wide = PetAiProfile::candidate_cells({10, 10}, {0, 1}, {});
    ASSERT_EQ(wide.size(), 40u);
    // The scores are 104, 96 and then four ties at 94: the three other neighbours and the cell
    // three ahead. Sorting has to keep ties in order, or this list would not be fixed.
    const std::vector<Cell> best{{10, 11}, {10, 12}, {9, 10}, {10, 9}, {11, 10}, {10, 13}};
    EXPECT_EQ(std::vector<Cell>(wide.begin(), wide.begin() + 6), best);
    // Off the grid is included; the caller skips it.
    const std::vector<Cell> corner = PetAiProfile::candidate_cells({0, 0}, {0, -1}, {}, 1);
    EXPECT_EQ(corner, (std::vector<Cell>{{0, -1}, {-1, 0}, {0, 1}, {1, 0}}));
}

TEST(PetAiProfile, ScoreCandidate) {
    // Straight ahead the score falls from 104 to 96, 94 and 92 over distances 1 to 4, while a
    // sideways neighbour gets 94, the same as three cells ahead.
    EXPECT_DOUBLE_EQ(PetAiProfile::score_candidate(1, 0, 1, {0, 1}, false), 104);
    EXPECT_DOUBLE_EQ(PetAiProfile::score_candidate(2, 0, 2, {0, 1}, false), 96);
    EXPECT_DOUBLE_EQ(PetAiProfile::score_candidate(1, 1, 0, {0, 1}, false), 94);
    EXPECT_DOUBLE_EQ(PetAiProfile::score_candidate(3, 0, 3, {0, 1}, false), 94);
    EXPECT_DOUBLE_EQ(PetAiProfile::score_candidate(4, 0, 4, {0, 1}, false), 92);
    EXPECT_DOUBLE_EQ(PetAiProfile::score_candidate(2, 0, -2, {0, 1}, true), 36); // behind and recent
}

} // namespace
