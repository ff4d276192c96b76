#pragma once

#include <QString>
#include <functional>

namespace rz {

// A habitat cell: (row, column), both 0 to 19 on the grid. Also used for grid offsets and directions.
struct Cell {
    int row = 0;
    int col = 0;

    friend constexpr bool operator==(Cell, Cell) = default;
    friend constexpr Cell operator+(Cell a, Cell b) { return {a.row + b.row, a.col + b.col}; }
    friend constexpr Cell operator-(Cell a, Cell b) { return {a.row - b.row, a.col - b.col}; }
};

inline constexpr Cell INVALID_CELL{-1, -1};

// "(11, 1)", as cells appear in log lines.
inline QString cellText(Cell c) {
    return QStringLiteral("(%1, %2)").arg(c.row).arg(c.col);
}

} // namespace rz
