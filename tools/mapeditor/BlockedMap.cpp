/*
 * Keeps the grid and the paint-order list in step: a cell is in the list exactly when its grid
 * entry is 1.
 */
#include "BlockedMap.h"

#include <algorithm>

namespace rz::mapeditor {

bool BlockedMap::block(Cell c) {
    if (!inBounds(c) || m_grid[index(c)] != 0)
        return false;
    m_grid[index(c)] = 1;
    m_order.push_back(c);
    return true;
}

bool BlockedMap::unblock(Cell c) {
    if (!inBounds(c) || m_grid[index(c)] == 0)
        return false;
    m_grid[index(c)] = 0;
    // The grid test above ensures that find succeeds; erasing end() would be undefined.
    m_order.erase(std::find(m_order.begin(), m_order.end(), c));
    return true;
}

void BlockedMap::clear() {
    m_grid.fill(0);
    m_order.clear();
}

} // namespace rz::mapeditor
