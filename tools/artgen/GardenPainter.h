#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace rz::art {

// Which of the habitat's 20 x 20 cells are blocked, as the shipped map data says.
struct GardenMap {
    std::array<std::array<bool, 20>, 20> blocked{};
    int blockedCount() const;
};

// Reads the editor's map format: "blocked_cells" pairs; other keys and malformed pairs are ignored.
GardenMap parseMap(const QByteArray& json);

// Hand-placed features ("water", "flowers", "rocks": lists of [row, col]); honoured only on blocked
// cells, so the lawn always follows the map.
struct GardenPlan {
    std::array<std::array<char, 20>, 20> feature{};
};
GardenPlan parsePlan(const QByteArray& json);

// Writes the garden, the grass patch, the stone and the fence under assets/, and the review sheet
// with the grid and the blocked cells laid over the garden as the scene places it.
void writeGarden(const QString& out, const GardenMap& map, const GardenPlan& plan);

} // namespace rz::art
