#pragma once

#include "habitat/Cell.h"

#include <vector>

namespace rz {

// The unit's behaviour states, numbered as the decision rules know them.
enum class UnitState { IDLE = 0, WALK = 1, SLEEP = 2 };

// The wandering rules as pure functions: which state comes next, how long a state lasts, how many
// legs a walk has and which cells are worth walking to.
class PetAiProfile {
public:
    PetAiProfile() = delete;

    static constexpr double SLEEP_ENERGY = 0.28;
    static constexpr double MIN_WALK_ENERGY = 0.35;
    static constexpr double RESTLESS_WALK = 0.68;
    static constexpr int DEFAULT_CANDIDATE_RADIUS = 4;
    static constexpr double RECENT_CELL_PENALTY = 40.0;

    static UnitState choose_next_state(UnitState state, double energy, double restlessness,
                                       int walk_steps_left, double roll);
    static double state_duration(UnitState state, double energy, double restlessness, double roll);
    static int walk_step_count(double energy, double restlessness, double roll);
    // Cells around origin, best first; candidates of equal score keep their generation order
    // (by distance, then row offset, then column offset). Cells off the grid are included.
    static std::vector<Cell> candidate_cells(Cell origin, Cell facing, const std::vector<Cell>& recent,
                                             int radius = DEFAULT_CANDIDATE_RADIUS);
    static double score_candidate(int distance, int row_offset, int col_offset, Cell facing,
                                  bool recently_visited);
};

} // namespace rz
