/*
 * Picks a unit's next state, how long it lasts and where a walk may lead. Nothing is remembered
 * between calls or drawn at random here: energy, restlessness, steps left and roll come from the
 * caller, so equal arguments give equal answers. The state rules are read from top to bottom and
 * the first match wins. Candidate cells are generated ring by ring, scored one by one and then
 * sorted.
 */
#include "habitat/PetAiProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rz {

namespace {
// NaN counts as 0 so that a broken mood can never poison the decisions.
double clamp01(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}
} // namespace

UnitState PetAiProfile::choose_next_state(UnitState state, double energy, double restlessness,
                                          int walk_steps_left, double roll) {
    const double e = clamp01(energy);
    const double r = clamp01(restlessness);
    const double x = clamp01(roll);
    switch (state) {
    case UnitState::SLEEP:
        return e >= 0.82 || x >= 0.8 ? UnitState::IDLE : UnitState::SLEEP;
    case UnitState::WALK:
        // A tired walker that rolls above 0.65 goes to IDLE, because 0.28 is below the energy a
        // further leg needs.
        if (e <= SLEEP_ENERGY && x <= 0.65)
            return UnitState::SLEEP;
        if (walk_steps_left > 0 && e >= MIN_WALK_ENERGY && r >= 0.22 && x >= 0.25)
            return UnitState::WALK;
        return UnitState::IDLE;
    case UnitState::IDLE:
        break;
    }
    if (e <= SLEEP_ENERGY)
        return UnitState::SLEEP;
    // Energy 0.3 fails here even at restlessness 0.9, being under 0.35; a roll of 0.2 then ends in
    // SLEEP and 0.5 in IDLE.
    if (r >= RESTLESS_WALK && e >= MIN_WALK_ENERGY)
        return UnitState::WALK;
    if (e >= 0.55 && r >= 0.42 && x >= 0.35)
        return UnitState::WALK;
    if (e <= 0.4 && x <= 0.35)
        return UnitState::SLEEP;
    return UnitState::IDLE;
}

// Idling at restlessness 0.4 with roll 0.5 gives t = 0.575 and so 2.2225. WALK has no duration of
// its own.
double PetAiProfile::state_duration(UnitState state, double energy, double restlessness, double roll) {
    const double e = clamp01(energy);
    const double r = clamp01(restlessness);
    const double x = clamp01(roll);
    switch (state) {
    case UnitState::IDLE: {
        const double t = std::clamp((1 - r) * 0.75 + x * 0.25, 0.0, 1.0);
        return 0.9 + (3.2 - 0.9) * t;
    }
    case UnitState::SLEEP: {
        const double t = std::clamp((1 - e) * 0.8 + x * 0.2, 0.0, 1.0);
        return 2.5 + (8.0 - 2.5) * t;
    }
    case UnitState::WALK:
        break;
    }
    return 0.0;
}

int PetAiProfile::walk_step_count(double energy, double restlessness, double roll) {
    int low = 1;
    int high = 1;
    if (energy >= 0.6 && restlessness >= 0.55)
        low = high = 2;
    if (energy >= 0.8 && restlessness >= 0.8)
        high = 3;
    const int span = high - low + 1;
    // The cap below 1 keeps the floor under span. With low 2 and high 3, a roll of 0.49 gives 2
    // and 0.5 gives 3.
    const double x = std::isnan(roll) ? 0.0 : std::clamp(roll, 0.0, 0.9999);
    const int extra = static_cast<int>(std::floor(x * span));
    return std::clamp(low + extra, low, high);
}

std::vector<Cell> PetAiProfile::candidate_cells(Cell origin, Cell facing, const std::vector<Cell>& recent,
                                                int radius) {
    struct Scored {
        Cell cell;
        double score;
    };
    std::vector<Scored> scored;
    radius = std::clamp(radius, 0, 64);
    // Ring d holds 4d cells, which sum to 2r(r+1), or 40 for radius 4. A negative radius was
    // clamped to 0 and yields no cells.
    scored.reserve(static_cast<size_t>(2 * radius * (radius + 1)));
    for (int d = 1; d <= radius; ++d) {
        for (int a = -d; a <= d; ++a) {
            for (int b = -d; b <= d; ++b) {
                if (std::abs(a) + std::abs(b) != d)
                    continue;
                const Cell cell = origin + Cell{a, b};
                const bool visited = std::find(recent.begin(), recent.end(), cell) != recent.end();
                scored.push_back({cell, score_candidate(d, a, b, facing, visited)});
            }
        }
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& l, const Scored& r) { return l.score > r.score; });
    std::vector<Cell> cells;
    cells.reserve(scored.size());
    for (const Scored& s : scored)
        cells.push_back(s.cell);
    return cells;
}

// With a facing one cell long, the neighbour ahead scores 104, the one behind 94 and the cell two
// ahead 96.
double PetAiProfile::score_candidate(int distance, int row_offset, int col_offset, Cell facing,
                                     bool recently_visited) {
    const int forward = row_offset * facing.row + col_offset * facing.col;
    double score = 100.0 - 12.0 * distance + 10.0 * std::max(forward, 0);
    if (distance == 1)
        score += 6.0;
    if (recently_visited)
        score -= RECENT_CELL_PENALTY;
    return score;
}

} // namespace rz
