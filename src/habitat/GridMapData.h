#pragma once

#include "habitat/Cell.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace rz {

// The habitat's 20 × 20 isometric grid: map data, cell ↔ world conversion, path finding and the
// registry of which actor (pet) stands on which cell.
class GridMapData {
public:
    static constexpr int ROWS = 20;
    static constexpr int COLS = 20;
    static constexpr double TILE_WIDTH = 184.0;
    static constexpr double TILE_HEIGHT = 130.0;
    static constexpr double HALF_TILE_WIDTH = TILE_WIDTH / 2;
    static constexpr double HALF_TILE_HEIGHT = TILE_HEIGHT / 2;
    static constexpr int ORIGIN_ROW = 11;
    static constexpr int ORIGIN_COL = 1;
    static constexpr double ORIGIN_X = 58.0;
    static constexpr double ORIGIN_Y = 24.0;
    static constexpr std::array<Cell, 4> NEIGHBOR_DIRECTIONS{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
    static constexpr const char* DEFAULT_MAP_DATA_PATH = "assets/mapdata_v2.json";

    GridMapData() = default;

    // The start of the node: load the map data of map_data_path, then build the blocked grid.
    void start();
    void load_map_data();
    void build_blocked_grid();

    QString map_data_path = QString::fromLatin1(DEFAULT_MAP_DATA_PATH);
    std::vector<Cell> blocked_cells;

    static QPointF cell_to_world(Cell cell);
    static Cell world_to_cell(QPointF world);
    static bool in_bounds(Cell cell) {
        return cell.row >= 0 && cell.row < ROWS && cell.col >= 0 && cell.col < COLS;
    }

    bool is_blocked(Cell cell) const { return in_bounds(cell) && m_blocked[index(cell)] != 0; }
    bool is_cell_occupied(Cell cell, const QString& ignore_actor = QString()) const;
    std::vector<Cell> find_path(Cell start, Cell goal, const QString& ignore_actor = QString()) const;

    void set_actor_cell(const QString& actor, Cell cell);
    void move_actor(const QString& actor, Cell from, Cell to);
    void remove_actor(const QString& actor);
    // The cell recorded for an actor, or INVALID_CELL.
    Cell actor_cell(const QString& actor) const { return m_actors.value(actor, INVALID_CELL); }
    int actor_count() const { return static_cast<int>(m_actors.size()); }

private:
    static int index(Cell c) { return c.row * COLS + c.col; }

    std::array<std::uint8_t, ROWS * COLS> m_blocked{};
    QHash<QString, Cell> m_actors;
    // Number of actors recorded per cell, so that occupancy checks do not walk the registry.
    std::array<std::uint16_t, ROWS * COLS> m_occupants{};
};

} // namespace rz
