/*
 * Keeps the habitat's grid in two arrays with the same indexing, one marking the cells the map
 * blocks, one counting the actors on each cell. Map data goes from the JSON file into a list and
 * from there into the blocked array, so a changed list takes effect only after a rebuild. Path
 * finding relies on the occupancy check, which reads both arrays. The actor registry and the
 * counts must change together.
 */
#include "habitat/GridMapData.h"

#include "habitat/HabitatJson.h"
#include "habitat/HabitatSupport.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace rz {

namespace {
constexpr const char* kClass = "GridMapData";
}

void GridMapData::start() {
    load_map_data();
    build_blocked_grid();
}

void GridMapData::load_map_data() {
    if (map_data_path.isEmpty())
        return;
    const QString file = habitatResourceFile(map_data_path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        // untranslated: a log line
        habitatError(kClass, QStringLiteral("无法打开地图数据文件: %1").arg(map_data_path));
        return;
    }
    QString error;
    const std::optional<Json> data = parseJson(f.readAll(), &error);
    if (!data) {
        // untranslated: a log line
        habitatError(kClass, QStringLiteral("JSON 解析错误: %1").arg(error));
        return;
    }
    if (!data->is_object())
        return;
    const auto it = data->find("blocked_cells");
    if (it == data->end() || !it->is_array())
        return;
    // The old list is dropped only here, so the returns above leave it as it was.
    blocked_cells.clear();
    for (const Json& element : *it) {
        // Pairs of anything but numbers are as malformed as pairs of the wrong length.
        if (!element.is_array() || element.size() != 2 || !element[0].is_number() || !element[1].is_number())
            continue;
        // Reals are cut toward zero (3.7 gives 3), and a value beyond qint64 gives -1, which the
        // range check rejects. That check precedes the cast to int, which could turn 4294967296
        // into 0.
        const qint64 row = jsonToInt(element[0], -1);
        const qint64 col = jsonToInt(element[1], -1);
        if (row < 0 || row >= ROWS || col < 0 || col >= COLS)
            continue;
        blocked_cells.push_back({static_cast<int>(row), static_cast<int>(col)});
    }
}

void GridMapData::build_blocked_grid() {
    m_blocked.fill(0);
    // The list is public and can be filled without the loader, so bounds are checked again before
    // indexing.
    for (const Cell c : blocked_cells)
        if (in_bounds(c))
            m_blocked[index(c)] = 1;
}

// A column step adds to x and y, a row step takes from x and adds to y: (11, 2) has dr 0 and dc 1,
// giving (58 + 92, 24 + 65) = (150, 89).
QPointF GridMapData::cell_to_world(Cell cell) {
    const int dr = cell.row - ORIGIN_ROW;
    const int dc = cell.col - ORIGIN_COL;
    return {ORIGIN_X + (dc - dr) * HALF_TILE_WIDTH, ORIGIN_Y + (dc + dr) * HALF_TILE_HEIGHT};
}

// Solves the equations of cell_to_world for row and column, then tests the cells around the
// result. For (100, 24), r is about 10.77 and c about 1.23; row 10 fails, and (11, 1) matches
// because 42 / 92 is at most 1.
Cell GridMapData::world_to_cell(QPointF world) {
    const double x = world.x();
    const double y = world.y();
    if (!std::isfinite(x) || !std::isfinite(y))
        return INVALID_CELL;
    const double a = (x - ORIGIN_X) / HALF_TILE_WIDTH;
    const double b = (y - ORIGIN_Y) / HALF_TILE_HEIGHT;
    const double c = (a + b) / 2 + ORIGIN_COL;
    const double r = (b - a) / 2 + ORIGIN_ROW;
    const double rows[2] = {std::floor(r), std::ceil(r)};
    const double cols[2] = {std::floor(c), std::ceil(c)};
    for (const double rr : rows) {
        // Compared as doubles, because casting a value beyond the range of int is undefined.
        if (rr < 0 || rr >= ROWS)
            continue;
        for (const double cc : cols) {
            if (cc < 0 || cc >= COLS)
                continue;
            const Cell cell{static_cast<int>(rr), static_cast<int>(cc)};
            const QPointF centre = cell_to_world(cell);
            // The cell is a diamond around its centre. A point on a shared edge goes to the lower
            // row, then the lower column, as those are tried first.
            if (std::abs(x - centre.x()) / HALF_TILE_WIDTH + std::abs(y - centre.y()) / HALF_TILE_HEIGHT <=
                1.0)
                return cell;
        }
    }
    return INVALID_CELL;
}

// Cells off the grid and cells blocked by the map count as occupied whoever is ignored.
// ignore_actor takes away one occupant, and only on the cell recorded for it.
bool GridMapData::is_cell_occupied(Cell cell, const QString& ignore_actor) const {
    if (!in_bounds(cell) || m_blocked[index(cell)] != 0)
        return true;
    int occupants = m_occupants[index(cell)];
    if (occupants > 0 && !ignore_actor.isEmpty()) {
        const auto it = m_actors.constFind(ignore_actor);
        if (it != m_actors.cend() && *it == cell)
            --occupants;
    }
    return occupants > 0;
}

// Breadth-first search, so the path has the fewest steps; ties follow the order of
// NEIGHBOR_DIRECTIONS. The result leaves out start and ends with goal. It is empty when there is
// no route and also when start equals goal.
std::vector<Cell> GridMapData::find_path(Cell start, Cell goal, const QString& ignore_actor) const {
    if (!in_bounds(start) || !in_bounds(goal) || start == goal || is_cell_occupied(goal, ignore_actor))
        return {};
    constexpr int kNone = -1;
    std::array<int, ROWS * COLS> predecessor;
    predecessor.fill(kNone);
    // A cell is queued only while it has no predecessor, so one slot per cell is enough.
    std::array<int, ROWS * COLS> queue;
    int head = 0;
    int tail = 0;
    // The start is its own predecessor, which marks it as visited.
    predecessor[index(start)] = index(start);
    queue[tail++] = index(start);
    const int goalIndex = index(goal);
    while (head < tail) {
        const int taken = queue[head++];
        if (taken == goalIndex)
            break;
        const Cell here{taken / COLS, taken % COLS};
        for (const Cell dir : NEIGHBOR_DIRECTIONS) {
            const Cell next = here + dir;
            if (!in_bounds(next) || predecessor[index(next)] != kNone || is_cell_occupied(next, ignore_actor))
                continue;
            predecessor[index(next)] = taken;
            queue[tail++] = index(next);
        }
    }
    if (predecessor[goalIndex] == kNone)
        return {};
    std::vector<Cell> path;
    for (int at = goalIndex; at != index(start); at = predecessor[at])
        path.push_back({at / COLS, at % COLS});
    return {path.rbegin(), path.rend()};
}

void GridMapData::set_actor_cell(const QString& actor, Cell cell) {
    if (!in_bounds(cell)) {
        habitatWarning(kClass,
                       QStringLiteral("GridMap received out-of-bounds actor cell: %1").arg(cellText(cell)));
        return;
    }
    const auto it = m_actors.find(actor);
    if (it != m_actors.end()) {
        // The old cell's count must drop before the recorded cell is overwritten. Setting the same
        // cell again leaves its count unchanged.
        --m_occupants[index(*it)];
        *it = cell;
    } else {
        m_actors.insert(actor, cell);
    }
    ++m_occupants[index(cell)];
}

void GridMapData::move_actor(const QString& actor, Cell from, Cell to) {
    const auto it = m_actors.constFind(actor);
    if (it == m_actors.cend() || *it != from) {
        const QString recorded = it == m_actors.cend() ? QStringLiteral("<null>") : cellText(*it);
        habitatWarning(kClass, QStringLiteral("GridMap actor cell mismatch for %1: expected %2, got %3")
                                   .arg(actor, recorded, cellText(from)));
    }
    // A mismatch is only logged: the count is taken from the recorded cell, not from `from`, and
    // an unknown actor is registered.
    set_actor_cell(actor, to);
}

void GridMapData::remove_actor(const QString& actor) {
    const auto it = m_actors.find(actor);
    if (it == m_actors.end())
        return;
    --m_occupants[index(*it)];
    m_actors.erase(it);
}

} // namespace rz
