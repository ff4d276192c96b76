#pragma once

#include "habitat/Cell.h"
#include "habitat/HabitatJson.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace rz::mapeditor {

// Map files larger than this are refused unread. A full map of 400 pairs is about 12 KiB; a file at
// the cap already takes some 20 MiB to parse (the parsed tree is about twenty times the text).
inline constexpr qint64 kMaxMapFileBytes = 1024 * 1024;

// What importing a map file gives: either the error text shown to the user, or the pairs to block.
struct ImportResult {
    bool ok = false;
    QString error;
    // Every in-bounds pair in file order; a pair listed twice appears (and counts) twice.
    std::vector<Cell> cells;
    int ignored = 0; // pairs out of bounds

    int imported() const { return static_cast<int>(cells.size()); }
    // "导入成功: …" with both counts when some pairs were ignored.
    QString status() const;
};

// Reads, parses and validates a map file. Nothing is imported unless the whole file is valid.
ImportResult importMapFile(const QString& path);
ImportResult importMapText(const QByteArray& text);

// The first failure of the map data's shape, or an empty text when it is a valid map.
QString validateMapData(const Json& data);

// The map file of these blocked cells: keys sorted, one tab per level, every number on its own line.
QByteArray mapDataText(const std::vector<Cell>& blocked);

// Writes the map file in place of any earlier one (a failed write leaves the earlier one whole).
// Returns the error text, or an empty text on success.
QString exportMapFile(const QString& path, const std::vector<Cell>& blocked);
QString exportStatus(const QString& path);

} // namespace rz::mapeditor
