#pragma once

#include "habitat/Cell.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rz::mapeditor {

// The editor's map: which of the 20 × 20 cells are blocked, and the blocked cells in the order they
// were first painted (the order the map file keeps), without repeats.
class BlockedMap {
public:
    static constexpr int ROWS = 20;
    static constexpr int COLS = 20;

    static bool inBounds(Cell c) { return c.row >= 0 && c.row < ROWS && c.col >= 0 && c.col < COLS; }
    bool isBlocked(Cell c) const { return inBounds(c) && m_grid[index(c)] != 0; }

    // Both return whether anything changed; cells out of bounds change nothing.
    bool block(Cell c);
    bool unblock(Cell c);
    void clear();

    const std::vector<Cell>& blockedCells() const { return m_order; }

private:
    static int index(Cell c) { return c.row * COLS + c.col; }

    std::array<std::uint8_t, ROWS * COLS> m_grid{};
    std::vector<Cell> m_order;
};

} // namespace rz::mapeditor
