#pragma once

#include "habitat/Cell.h"
#include "habitat/HabitatJson.h"
#include "habitat/UnitController.h"

#include <QPointF>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace rz {

namespace habitat {
class IDataStore;
}
class GridMapData;
class Random;

// Fills the garden with one unit per pet and turns clicks into selections and walking orders.
class UnitManager {
public:
    static constexpr std::array<Cell, 12> SPAWN_NEIGHBOR_OFFSETS{{{0, 1},
                                                                  {1, 0},
                                                                  {0, -1},
                                                                  {-1, 0},
                                                                  {1, 1},
                                                                  {1, -1},
                                                                  {-1, 1},
                                                                  {-1, -1},
                                                                  {0, 2},
                                                                  {2, 0},
                                                                  {0, -2},
                                                                  {-2, 0}}};
    static constexpr Cell FALLBACK_SPAWN_CELL{10, 10};

    // Called for every unit after it has entered the scene and before its set-up, so that the scene
    // can attach the unit's drawing.
    using UnitAdded = std::function<void(UnitController&)>;

    UnitManager(GridMapData& grid, Random* random = nullptr);
    ~UnitManager();

    void set_unit_added(UnitAdded hook) { m_unit_added = std::move(hook); }

    // Reads the pets and places one unit per pet, in list order.
    void spawn(habitat::IDataStore& store);
    void spawn_pets(const std::vector<Json>& pets);

    // A left-button press at a world position.
    void handle_left_press(QPointF world);

    // The first free cell around a cell: the twelve offsets, then the grid row by row, then (10, 10).
    Cell find_free_cell(Cell around, const std::set<std::pair<int, int>>& taken) const;

    // One frame for every unit, in placing order.
    void update(double dt);

    const std::vector<std::unique_ptr<UnitController>>& spawned_units() const { return m_units; }
    UnitController* selected_unit() const { return m_selected; }

private:
    bool is_free(Cell cell, const std::set<std::pair<int, int>>& taken) const;

    GridMapData& m_grid;
    Random* m_random;
    UnitAdded m_unit_added;
    std::vector<std::unique_ptr<UnitController>> m_units;
    UnitController* m_selected = nullptr;
};

} // namespace rz
