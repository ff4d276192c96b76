/*
 * Turns pet records into placed units, and presses into selections and walking orders. Each spawn
 * cell is first brought onto the grid, then off blocked ground, then off cells already given out,
 * before the unit is started, shown to the scene's hook and set up. Units that pass set-up are
 * owned by m_units, and m_selected only points at one of them. The grid is shared: units register
 * themselves there, so it must outlive the manager.
 */
#include "habitat/UnitManager.h"

#include "domain/SpeciesCatalog.h"
#include "habitat/GridMapData.h"
#include "habitat/HabitatSupport.h"
#include "habitat/store/IDataStore.h"

#include <limits>

namespace rz {

namespace {

constexpr const char* kClass = "UnitManager";

// A spawn coordinate cut to an integer; anything unreadable lies off the grid.
int spawnCoordinate(const Json& pet, const char* key) {
    const qint64 v = jsonMemberInt(pet, key, std::numeric_limits<int>::min());
    // Clamping before the cast stops a huge value from wrapping onto the grid: 4294967306 would be
    // cut to 10, but becomes 2147483647 and is out of bounds.
    return static_cast<int>(
        std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The fallback stands in only for an absent member; one that is present but empty is passed on as
// it is.
QString memberText(const Json& pet, const char* key, const QString& fallback) {
    const auto it = pet.find(key);
    return it == pet.end() ? fallback : jsonToText(*it);
}

} // namespace

// The generator may be null; each unit then uses the shared fallback one.
UnitManager::UnitManager(GridMapData& grid, Random* random) : m_grid(grid), m_random(random) {}

UnitManager::~UnitManager() = default;

void UnitManager::spawn(habitat::IDataStore& store) {
    spawn_pets(store.query_all_pets());
}

void UnitManager::spawn_pets(const std::vector<Json>& pets) {
    if (pets.empty()) {
        habitatInfo(kClass, QStringLiteral("No pets found in database"));
        return;
    }
    // Cells given out during this call, which find_free_cell must avoid along with blocked ground.
    std::set<std::pair<int, int>> taken;
    for (const Json& pet : pets) {
        if (!pet.is_object())
            continue;
        const qint64 id = jsonMemberInt(pet, "id", -1);
        const QString name = memberText(pet, "name", QStringLiteral("?"));
        Cell cell{spawnCoordinate(pet, "spawn_x"), spawnCoordinate(pet, "spawn_y")};
        const auto describe = [&](Cell c) {
            return QStringLiteral("pet %1 (%2): (%3,%4)").arg(id).arg(name).arg(c.row).arg(c.col);
        };
        // The order matters, as each correction may lead into the next check. Two pets stored off
        // the grid both become (10,10): if that cell is open the first keeps it, and the second
        // finds it taken and tries (10,11) first.
        if (!GridMapData::in_bounds(cell)) {
            habitatInfo(kClass, QStringLiteral("Spawn cell out of bounds for %1 — falling back to (10,10)")
                                    .arg(describe(cell)));
            cell = FALLBACK_SPAWN_CELL;
        }
        if (m_grid.is_blocked(cell)) {
            habitatInfo(kClass,
                        QStringLiteral("Spawn cell blocked for %1 — finding free cell").arg(describe(cell)));
            cell = find_free_cell(cell, taken);
        }
        if (taken.count({cell.row, cell.col})) {
            habitatWarning(
                kClass,
                QStringLiteral("Spawn cell duplicated for %1 — finding free cell").arg(describe(cell)));
            cell = find_free_cell(cell, taken);
        }
        taken.insert({cell.row, cell.col});

        // A pet without a name is still labelled with something the user can tell apart; a species'
        // own name shows in the interface's language.
        const QString storedName = memberText(pet, "name", QString());
        const QString displayName = storedName.isEmpty()
                                        ? QStringLiteral("pet_%1").arg(id)
                                        : shownPetName(memberText(pet, "key", QString()), storedName);
        // The unit lives on the heap, so the address given to the hook stays the same when the
        // pointer moves into m_units.
        auto unit = std::make_unique<UnitController>(displayName, m_random);
        unit->start();
        if (m_unit_added)
            m_unit_added(*unit);
        const auto stageIt = pet.find("stage");
        const auto keyIt = pet.find("key");
        // A unit that cannot stand where it was put (only possible with a full grid) is left out
        // rather than drawn somewhere it is not registered.
        if (!unit->setup(QStringLiteral("pet_%1").arg(id), cell, &m_grid,
                         stageIt == pet.end() ? QStringLiteral("stage1") : jsonToText(*stageIt),
                         keyIt == pet.end() ? QStringLiteral("fireChicken") : jsonToText(*keyIt)))
            continue;
        // Clears the selection flags and, for a pet that is not an egg, rolls a new state timer.
        // An egg keeps its hold.
        unit->set_selected(false);
        m_units.push_back(std::move(unit));
    }
}

// Looks at blocked ground and the cells in taken, not at the grid's registered units.
bool UnitManager::is_free(Cell cell, const std::set<std::pair<int, int>>& taken) const {
    return GridMapData::in_bounds(cell) && !m_grid.is_blocked(cell) && !taken.count({cell.row, cell.col});
}

// Nearby offsets are tried in their listed order, so straight neighbours win over diagonal ones.
// The result is not added to taken; the caller does that.
Cell UnitManager::find_free_cell(Cell around, const std::set<std::pair<int, int>>& taken) const {
    for (const Cell offset : SPAWN_NEIGHBOR_OFFSETS)
        if (is_free(around + offset, taken))
            return around + offset;
    for (int row = 0; row < GridMapData::ROWS; ++row)
        for (int col = 0; col < GridMapData::COLS; ++col)
            if (is_free({row, col}, taken))
                return {row, col};
    habitatWarning(kClass, QStringLiteral("No free spawn cell found in the entire grid!"));
    // This cell may itself be blocked or taken; setup then refuses the unit.
    return FALLBACK_SPAWN_CELL;
}

void UnitManager::handle_left_press(QPointF world) {
    UnitController* hit = nullptr;
    // Searches from the last placed unit back, so where click circles overlap the later one wins.
    for (auto it = m_units.rbegin(); it != m_units.rend(); ++it) {
        if ((*it)->hit_test(world)) {
            hit = it->get();
            break;
        }
    }
    // A hit on a unit takes precedence over a walking order, so a press within a pet's click
    // radius never sends the selected pet there. Pressing the selected pet releases it; pressing
    // another releases the old one first, so at most one is selected.
    if (hit) {
        if (hit == m_selected) {
            hit->set_selected(false);
            m_selected = nullptr;
        } else {
            if (m_selected)
                m_selected->set_selected(false);
            m_selected = hit;
            hit->set_selected(true);
        }
        return;
    }
    if (!m_selected)
        return;
    const Cell cell = GridMapData::world_to_cell(world);
    // A press off the grid gives no order and keeps the selection.
    if (cell == INVALID_CELL)
        return;
    m_selected->command_move_to(cell);
}

// Units move one after another, so a later unit already sees the registry changes of those before
// it in the same frame.
void UnitManager::update(double dt) {
    for (const auto& unit : m_units)
        unit->update(dt);
}

} // namespace rz
