/*
 * Finds a row's cells by scanning from the front and comparing exact names, so the first of two
 * equal names wins.
 */
#include "persistence/SqlValues.h"

namespace rz {

QVariant SqlRow::value(QStringView column) const {
    for (const auto& [name, value] : m_cells)
        if (name == column)
            return value;
    return {};
}

bool SqlRow::contains(QStringView column) const {
    for (const auto& cell : m_cells)
        if (cell.first == column)
            return true;
    return false;
}

} // namespace rz
