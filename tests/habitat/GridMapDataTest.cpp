/*
 * Checks the habitat's 20 by 20 grid: the conversion between cells and world points, path finding,
 * loading blocked cells from a JSON map and the registry of which actor stands where. Blocked
 * cells come either from a file, by setting map_data_path and calling start(), or from a test that
 * fills blocked_cells itself and then calls build_blocked_grid(). Paths and occupancy depend on
 * both the blocked cells and the registered actors. Problems are reported as log lines, which
 * LogCapture collects for comparison.
 */
#include "HabitatTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace rz;
using rz::test::LogCapture;

namespace {

struct CellPoint {
    Cell cell;
    QPointF world;
};

// The expected points follow x = 978 + 92 * (col - row) and y = -756 + 65 * (row + col). For (14,
// 17) that is 978 + 276 = 1254 and -756 + 2015 = 1259.
TEST(GridMapData, CellToWorldPlacesTheReferenceCellsAndCorners) {
    const CellPoint cases[] = {
        {{11, 1}, {58, 24}},   {{10, 10}, {978, 544}},  {{11, 11}, {978, 674}},
        {{0, 0}, {978, -756}}, {{19, 19}, {978, 1714}}, {{14, 17}, {1254, 1259}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridMapData::cell_to_world(c.cell), c.world) << cellText(c.cell).toStdString();
}

TEST(GridMapData, WorldToCellInvertsCellToWorldForEveryCell) {
    for (int row = 0; row < GridMapData::ROWS; ++row) {
        for (int col = 0; col < GridMapData::COLS; ++col) {
            const Cell cell{row, col};
            const QPointF centre = GridMapData::cell_to_world(cell);
            // A cell's diamond reaches 92 to either side of its centre and 65 up and down, so the
            // offsets of 80 and 56 below go about 87 percent of the way to a corner.
            EXPECT_EQ(GridMapData::world_to_cell(centre), cell);
            // Points well inside the diamond, towards each corner, stay in the cell.
            for (const QPointF d : {QPointF(80, 0), QPointF(-80, 0), QPointF(0, 56), QPointF(0, -56)})
                EXPECT_EQ(GridMapData::world_to_cell(centre + d), cell) << row << "," << col;
        }
    }
}

TEST(GridMapData, WorldToCellOfKnownAndOutsidePoints) {
    // Converting NaN or 1e300 to an int is undefined in C++, so the last two rows ask for
    // INVALID_CELL and not for whatever such a conversion yields.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CellPoint cases[] = {
        {{11, 1}, {58, 24}},
        {{10, 10}, {978, 544}},
        {{10, 10}, {978, 600}}, // lower half of (10, 10)'s diamond
        {INVALID_CELL, {5000, 5000}},
        {INVALID_CELL, {-3000, 400}},
        {INVALID_CELL, {978, -900}}, // above the top corner
        {INVALID_CELL, {1e300, -1e300}},
        {INVALID_CELL, {nan, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridMapData::world_to_cell(c.world), c.cell) << c.world.x() << "," << c.world.y();
}

TEST(GridMapData, FindPathOnOpenGround) {
    GridMapData grid; // no map data: every cell is open
    grid.set_actor_cell(QStringLiteral("pet_2"), {5, 5});
    grid.set_actor_cell(QStringLiteral("pet_1"), {3, 3});

    struct Case {
        const char* name;
        Cell from, to;
        const char* ignore;
        std::vector<Cell> expected;
    };
    // A path leaves out the start and includes the goal. It is empty both when there is no way and
    // when the start is the goal. In the last case the detours through rows 4 and 6 are equally
    // long, and the expected one through row 6 pins down the tie-break.
    const Case cases[] = {
        {"to itself", {10, 10}, {10, 10}, "", {}},
        {"two steps along a row", {10, 10}, {10, 12}, "", {{10, 11}, {10, 12}}},
        {"columns first among equal paths", {10, 10}, {11, 11}, "", {{10, 11}, {11, 11}}},
        {"to another actor's cell", {5, 3}, {5, 5}, "pet_1", {}},
        {"to the ignored actor's own cell", {3, 1}, {3, 3}, "pet_1", {{3, 2}, {3, 3}}},
        {"out of bounds goal", {0, 0}, {0, 20}, "", {}},
        {"out of bounds start", {-1, 0}, {0, 0}, "", {}},
        {"around another actor", {5, 4}, {5, 6}, "", {{6, 4}, {6, 5}, {6, 6}, {5, 6}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.find_path(c.from, c.to, QString::fromLatin1(c.ignore)), c.expected) << c.name;
}

TEST(GridMapData, ShippedMapBlocksTheGardenEdges) {
    GridMapData grid;
    test::loadShippedMap(grid);
    EXPECT_EQ(grid.blocked_cells.size(), 277u);
    // Open and blocked cells are counted separately: 123 + 277 = 400, the whole grid, so no listed
    // cell is a duplicate or out of bounds.
    int open = 0;
    for (int row = 0; row < GridMapData::ROWS; ++row)
        for (int col = 0; col < GridMapData::COLS; ++col)
            open += grid.is_blocked({row, col}) ? 0 : 1;
    EXPECT_EQ(open, 123);
    for (const Cell c : {Cell{11, 11}, Cell{11, 10}, Cell{10, 11}, Cell{6, 6}, Cell{14, 17}})
        EXPECT_FALSE(grid.is_blocked(c)) << cellText(c).toStdString();
    EXPECT_TRUE(grid.is_blocked({6, 8}));
    EXPECT_TRUE(grid.find_path({11, 11}, {6, 8}).empty()); // blocked goal

    // Across the garden: a chain of open, adjacent cells, as short as the straight distance.
    const std::vector<Cell> path = grid.find_path({11, 3}, {17, 14});
    ASSERT_FALSE(path.empty());
    // The path does not contain its start, so the walk begins there and the first step is checked
    // for adjacency too.
    Cell at{11, 3};
    for (const Cell step : path) {
        const Cell d = step - at;
        EXPECT_EQ(std::abs(d.row) + std::abs(d.col), 1);
        EXPECT_FALSE(grid.is_blocked(step));
        at = step;
    }
    EXPECT_EQ(at, (Cell{17, 14}));
    // Six rows and eleven columns apart, and no path can be shorter than 17 steps.
    EXPECT_EQ(path.size(), 17u);
}

TEST(GridMapData, MapFilesWithBadElementsKeepTheValidPairs) {
    test::TempDir dir;
    struct Case {
        const char* name;
        QByteArray text;
        std::vector<Cell> expected;
        const char* logged;
    };
    // In the first case only [1, 2] and [2.0, 3.9] survive, the latter cut to (2, 3). The others
    // have the wrong length or type or lie off the grid. Where the file gives no usable list, the
    // earlier (9, 9) stays. A null in the last column means that nothing at all may be logged.
    const Case cases[] = {
        {"bad elements skipped",
         R"({"blocked_cells": [[3, 4, 5], "x", [1, 2], [25, 3], [2.0, 3.9], ["a", "b"], [-1, 0]]})",
         {{1, 2}, {2, 3}},
         nullptr},
        {"only rows and cols", R"({"rows": 20, "cols": 20})", {{9, 9}}, nullptr},
        {"not an object", R"([[1, 2]])", {{9, 9}}, nullptr},
        {"blocked_cells not a list", R"({"blocked_cells": {"a": [1, 2]}})", {{9, 9}}, nullptr},
        {"does not parse", R"({"blocked_cells": [[1, 2])", {{9, 9}}, "[GridMapData] JSON 解析错误: "},
        {"absurd nesting", QByteArray(100000, '['), {{9, 9}}, "[GridMapData] JSON 解析错误: "},
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QStringLiteral("map.json"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        // Closing writes out the buffered bytes, which start() is about to read.
        f.close();
        GridMapData grid;
        grid.blocked_cells = {{9, 9}}; // what was there before loading
        grid.map_data_path = path;
        LogCapture log;
        grid.start();
        EXPECT_EQ(grid.blocked_cells, c.expected) << c.name;
        if (c.logged)
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << c.name;
        else
            EXPECT_TRUE(log.lines.isEmpty()) << c.name;
        // blocked_cells was filled above without build_blocked_grid(), so (9, 9) tests as blocked
        // only if start() rebuilds the lookup even when it loads nothing.
        for (const Cell cell : c.expected)
            EXPECT_TRUE(grid.is_blocked(cell)) << c.name;
    }
}

TEST(GridMapData, MissingMapLeavesTheGridOpenSilently) {
    // An unset path and a missing file are both ordinary cases, unlike a file that does not parse,
    // which is logged.
    for (const QString& path : {QString(), QStringLiteral("/nonexistent/map.json")}) {
        GridMapData grid;
        grid.map_data_path = path;
        LogCapture log;
        grid.start();
        EXPECT_TRUE(grid.blocked_cells.empty());
        EXPECT_FALSE(grid.is_blocked({0, 0}));
        EXPECT_TRUE(log.lines.isEmpty());
    }
}

TEST(GridMapData, OccupancyCountsActorsButNotTheIgnoredOne) {
    GridMapData grid;
    grid.blocked_cells = {{2, 2}};
    grid.build_blocked_grid();
    grid.set_actor_cell(QStringLiteral("a"), {4, 4});
    EXPECT_TRUE(grid.is_cell_occupied({4, 4}));
    EXPECT_TRUE(grid.is_cell_occupied({4, 4}, QStringLiteral("b")));
    EXPECT_FALSE(grid.is_cell_occupied({4, 4}, QStringLiteral("a")));
    EXPECT_TRUE(grid.is_cell_occupied({2, 2}, QStringLiteral("a"))); // blocked
    EXPECT_TRUE(grid.is_cell_occupied({20, 0}));                     // out of bounds
    // Two actors on one cell: ignoring one still leaves the other.
    grid.set_actor_cell(QStringLiteral("b"), {4, 4});
    EXPECT_TRUE(grid.is_cell_occupied({4, 4}, QStringLiteral("a")));
    // Re-recording an actor frees its old cell.
    grid.set_actor_cell(QStringLiteral("b"), {5, 5});
    // Actor b has moved on and a is now removed, so nobody is left on (4, 4).
    grid.remove_actor(QStringLiteral("a"));
    EXPECT_FALSE(grid.is_cell_occupied({4, 4}));
    EXPECT_TRUE(grid.is_cell_occupied({5, 5}));
}

TEST(GridMapData, RegistryReportsBadCellsAndMismatchedMoves) {
    GridMapData grid;
    LogCapture log;
    grid.set_actor_cell(QStringLiteral("pet_1"), {20, 3});
    EXPECT_EQ(grid.actor_cell(QStringLiteral("pet_1")), INVALID_CELL);
    // value() gives an empty string when the line is missing, so the check fails without reading
    // past the end of the list.
    EXPECT_EQ(log.lines.value(0),
              QStringLiteral("[GridMapData] GridMap received out-of-bounds actor cell: (20, 3)"));

    grid.set_actor_cell(QStringLiteral("pet_1"), {4, 4});
    // The caller's idea of the old cell is wrong. The move is logged but still carried out, and
    // the cell that gets freed is the recorded (4, 4).
    grid.move_actor(QStringLiteral("pet_1"), {4, 5}, {4, 6});
    EXPECT_EQ(
        log.lines.value(1),
        QStringLiteral("[GridMapData] GridMap actor cell mismatch for pet_1: expected (4, 4), got (4, 5)"));
    EXPECT_EQ(grid.actor_cell(QStringLiteral("pet_1")), (Cell{4, 6}));
    EXPECT_FALSE(grid.is_cell_occupied({4, 4}));

    // An actor never seen before is reported with <null> as its expected cell and is then
    // registered at the target.
    grid.move_actor(QStringLiteral("pet_9"), {1, 1}, {1, 2});
    EXPECT_EQ(
        log.lines.value(2),
        QStringLiteral("[GridMapData] GridMap actor cell mismatch for pet_9: expected <null>, got (1, 1)"));
    EXPECT_TRUE(grid.is_cell_occupied({1, 2}));
    // One line for each of the three bad calls; the valid placement on (4, 4) logged nothing.
    EXPECT_EQ(log.lines.size(), 3);
}

} // namespace
