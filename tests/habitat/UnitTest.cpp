/*
 * Drives units and their manager through simulated time and checks where they stand, what they
 * show and how clicks and spawn data steer them. Time passes only through update calls, mostly in
 * frames of a sixtieth of a second, and the random numbers are scripted or seeded where a test
 * depends on them, so runs repeat. The grid is the shared state: it holds the blocked cells and a
 * registry of which unit occupies which cell, and units must keep that registry in step with their
 * own cell. Blocked cells are therefore set and built before units are placed, and the grid has to
 * outlive them.
 */
#include "HabitatTestSupport.h"
#include "habitat/UnitManager.h"
#include "habitat/store/WebDataStore.h"

#include <QLineF>
#include <cmath>
#include <gtest/gtest.h>

using namespace rz;
using rz::test::LogCapture;
using rz::test::ScriptedRandom;

namespace {

// Sixty updates make one simulated second, so a loop of 60 * 10 frames runs for ten seconds.
constexpr double kFrame = 1.0 / 60.0;

// The row is stored as spawn_x and the column as spawn_y, so a pet made with 25, 3 asks for cell
// (25, 3).
Json pet(qint64 id, const char* name, int row, int col, const char* stage = "stage1",
         const char* key = "fireChicken") {
    return Json{{"id", id},       {"name", name},   {"key", key},
                {"stage", stage}, {"spawn_x", row}, {"spawn_y", col}};
}

// Runs frames until the predicate holds or the time runs out; returns whether it held.
template <class Pred> bool runUntil(UnitController& unit, double seconds, Pred pred) {
    // The predicate is tested after each frame, so the run stops in the very frame in which it
    // first holds. Tests use this to catch states that last a single frame.
    for (double t = 0; t < seconds; t += kFrame) {
        unit.update(kFrame);
        if (pred())
            return true;
    }
    // With a time of zero no frame runs, and this line alone gives the answer.
    return pred();
}

// Units keep pointers to the grid and the random source. Both are fixture members, so they outlive
// the units that a test body creates.
struct UnitOnGrid : ::testing::Test {
    GridMapData grid;
    ScriptedRandom random{{0.5}};
    std::unique_ptr<UnitController> make(Cell cell, const QString& stage = QStringLiteral("stage1"),
                                         const QString& id = QStringLiteral("pet_1")) {
        auto unit = std::make_unique<UnitController>(QStringLiteral("小火鸡"), &random);
        // start comes before setup, so the unit is already running when it receives its cell and
        // grid.
        unit->start();
        EXPECT_TRUE(unit->setup(id, cell, &grid, stage, QStringLiteral("fireChicken")));
        return unit;
    }
};

TEST_F(UnitOnGrid, SetupPlacesAndRegistersTheUnit) {
    auto unit = make({10, 10});
    EXPECT_EQ(unit->position(), GridMapData::cell_to_world({10, 10}));
    EXPECT_EQ(grid.actor_cell(QStringLiteral("pet_1")), (Cell{10, 10}));
    // The history of visited cells begins with the starting cell itself.
    EXPECT_EQ(unit->recent_cells(), (std::vector<Cell>{{10, 10}}));
    EXPECT_EQ(unit->visuals().label_text, QStringLiteral("小火鸡\n一阶段"));
    EXPECT_FALSE(unit->hold());
    EXPECT_EQ(unit->state(), UnitState::IDLE);
    EXPECT_GT(unit->state_timer(), 0.0);
    unit.reset(); // leaving the scene leaves the registry
    EXPECT_EQ(grid.actor_cell(QStringLiteral("pet_1")), INVALID_CELL);
}

TEST_F(UnitOnGrid, SetupPreconditionsAreReported) {
    grid.blocked_cells = {{3, 3}};
    // The list of blocked cells takes effect when the grid is built from it, so this call follows
    // the assignment.
    grid.build_blocked_grid();
    // The occupied cell belongs to another id, because the check is about a cell held by a
    // different unit.
    grid.set_actor_cell(QStringLiteral("pet_9"), {4, 4});
    struct Case {
        Cell cell;
        bool withGrid;
        const char* line;
    };
    // The grid has 20 rows, numbered 0 to 19, so row 20 is the first one outside.
    const Case cases[] = {
        {{1, 1}, false, "[UnitController] Unit setup requires a GridMapData reference."},
        {{20, 1}, true, "[UnitController] Unit start_cell is out of bounds: (20, 1)"},
        {{3, 3}, true, "[UnitController] Unit start_cell overlaps a blocked tile: (3, 3)"},
        {{4, 4}, true, "[UnitController] Unit start_cell is already occupied: (4, 4)"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        UnitController unit(QStringLiteral("x"), &random);
        EXPECT_FALSE(unit.setup(QStringLiteral("pet_1"), c.cell, c.withGrid ? &grid : nullptr));
        EXPECT_EQ(log.lines, QStringList{QString::fromUtf8(c.line)});
        // It stays inert instead of wandering from a cell it does not hold.
        unit.enter_state(UnitState::WALK);
        unit.update(5.0);
        EXPECT_TRUE(unit.path().empty());
        EXPECT_FALSE(unit.is_moving());
    }
    // None of the four failed setups may leave an entry in the registry.
    EXPECT_EQ(grid.actor_cell(QStringLiteral("pet_1")), INVALID_CELL);
}

TEST_F(UnitOnGrid, AppliedMetricsPlaceThePictures) {
    auto unit = make({10, 10});
    VisualMetrics m;
    m.sprite_offset = {-6, -18};
    m.sprite_position_offset = {4, -8};
    m.label_offset = {-2, -54};
    m.shadow_position_offset = {15, -5};
    unit->apply_visual_metrics(m);
    // The sprite position is the sum of two offsets: -6 + 4 = -2 across and -18 - 8 = -26 down.
    // The egg uses the same sum, while label and shadow sit at their own offsets.
    EXPECT_EQ(unit->visuals().sprite_position, QPointF(-2, -26));
    EXPECT_EQ(unit->visuals().egg_position, QPointF(-2, -26));
    EXPECT_EQ(unit->visuals().label_position, QPointF(-2, -54));
    EXPECT_EQ(unit->visuals().shadow_position, QPointF(15, -5));
    EXPECT_TRUE(unit->visuals().shadow_visible);
    EXPECT_GT(unit->visuals().shadow_size.x(), 0);
}

TEST_F(UnitOnGrid, MoodsDriftByWhatTheUnitDoes) {
    auto unit = make({10, 10});
    unit->set_moods(0.5, 0.5);
    unit->update(1.0);
    // One second of idling raises energy by 0.015 and restlessness by 0.055.
    EXPECT_NEAR(unit->energy(), 0.515, 1e-9);
    EXPECT_NEAR(unit->restlessness(), 0.555, 1e-9);
    unit->command_move_to({10, 14});
    // A frame of zero length starts the step without moving the moods, so the next second counts
    // wholly as walking.
    unit->update(0.0); // the step begins
    unit->update(1.0); // a unit in the middle of a step counts as walking
    // Walking for a second costs 0.11 energy and 0.07 restlessness: 0.515 becomes 0.405 and 0.555
    // becomes 0.485.
    EXPECT_NEAR(unit->energy(), 0.405, 1e-9);
    EXPECT_NEAR(unit->restlessness(), 0.485, 1e-9);
    unit->set_moods(0.01, 0.01);
    unit->update(1.0);
    // Another second of walking would take both moods from 0.01 to below zero, so they are clamped
    // at 0.
    EXPECT_EQ(unit->energy(), 0.0);
    EXPECT_EQ(unit->restlessness(), 0.0);
}

TEST_F(UnitOnGrid, SleepEffectShowsOnlyWhileSleeping) {
    auto unit = make({10, 10});
    EXPECT_FALSE(unit->visuals().sleep_effect_visible);
    unit->enter_state(UnitState::SLEEP);
    EXPECT_TRUE(unit->visuals().sleep_effect_visible);
    // The first half of the animation name is the facing and the second half the activity. The
    // unit has not moved, so the facing is still the initial one.
    EXPECT_EQ(unit->current_animation, QStringLiteral("left-up-sleep"));
    EXPECT_EQ(unit->visuals().ring_mode, UnitState::SLEEP);
    unit->enter_state(UnitState::IDLE);
    EXPECT_FALSE(unit->visuals().sleep_effect_visible);
    EXPECT_EQ(unit->current_animation, QStringLiteral("left-up-idle"));
    unit->enter_state(UnitState::SLEEP);
    // The effect has to go away on the way from sleep to walking too, not just on waking into
    // idle.
    unit->enter_state(UnitState::WALK);
    EXPECT_FALSE(unit->visuals().sleep_effect_visible);
}

TEST_F(UnitOnGrid, ASleepingPetWalkedAboutLiesDownWhereItArrives) {
    auto unit = make({10, 10});
    unit->enter_state(UnitState::SLEEP);
    unit->set_selected(true);
    unit->command_move_to({10, 11});
    ASSERT_TRUE(runUntil(*unit, 1, [&] { return unit->is_moving(); }));
    // Moving to a higher column turns the unit to the right and down, and it keeps that facing
    // when it lies down again.
    EXPECT_EQ(unit->current_animation, QStringLiteral("right-down-walk"));
    // One step takes about 1.25 seconds, so three seconds leave room for the arrival.
    ASSERT_TRUE(runUntil(*unit, 3, [&] { return !unit->is_moving(); }));
    EXPECT_EQ(unit->state(), UnitState::SLEEP);
    EXPECT_EQ(unit->current_animation, QStringLiteral("right-down-sleep"));
    EXPECT_TRUE(unit->visuals().sleep_effect_visible);
}

TEST_F(UnitOnGrid, AnEggNeverMoves) {
    auto egg = make({10, 10}, QStringLiteral("egg"));
    EXPECT_TRUE(egg->is_egg());
    // An egg holds its place without being selected, unlike a hatched pet.
    EXPECT_TRUE(egg->hold());
    EXPECT_FALSE(egg->visuals().sprite_visible);
    EXPECT_TRUE(egg->visuals().egg_visible);
    EXPECT_EQ(egg->visuals().label_text, QStringLiteral("小火鸡\n蛋"));
    // Move orders, selection, deselection and state changes are all tried first, so that none of
    // them can leave behind something that makes the egg move during the minute that follows.
    egg->command_move_to({10, 12});
    egg->set_selected(true);
    egg->set_selected(false);
    egg->enter_state(UnitState::SLEEP);
    EXPECT_FALSE(egg->visuals().sleep_effect_visible);
    egg->enter_state(UnitState::IDLE);
    const double timer = egg->state_timer();
    for (int i = 0; i < 60 * 60; ++i)
        egg->update(kFrame);
    EXPECT_EQ(egg->current_cell(), (Cell{10, 10}));
    EXPECT_EQ(egg->position(), GridMapData::cell_to_world({10, 10}));
    EXPECT_TRUE(egg->path().empty());
    EXPECT_FALSE(egg->is_moving());
    EXPECT_EQ(egg->state_timer(), timer); // the timer never runs
}

TEST_F(UnitOnGrid, IdleTimerRunningOutStartsAWalkStraightAhead) {
    // A separate script is used here because the order of the rolls decides both the idle time and
    // the walk.
    ScriptedRandom rolls{{0.0, 0.0, 0.5}};
    UnitController unit(QStringLiteral("a"), &rolls);
    unit.start(); // timer from the first roll: a calm pet idles a while
    ASSERT_TRUE(unit.setup(QStringLiteral("pet_1"), {10, 10}, &grid));
    unit.set_moods(0.9, 0.9);
    ASSERT_TRUE(runUntil(unit, 10, [&] { return unit.is_moving(); }));
    EXPECT_EQ(unit.state(), UnitState::WALK);
    // Facing (0, -1) at start: the first leg is the cell straight ahead.
    EXPECT_TRUE(unit.is_moving());
    EXPECT_EQ(unit.target_cell(), (Cell{10, 9}));
    EXPECT_EQ(unit.current_animation, QStringLiteral("left-up-walk"));
    EXPECT_EQ(unit.visuals().ring_mode, UnitState::WALK);
    // A step of about 112.6 px at 90 px/s arrives after about 1.25 s, and the registry follows.
    ASSERT_TRUE(runUntil(unit, 2, [&] { return unit.current_cell() == Cell{10, 9}; }));
    EXPECT_EQ(grid.actor_cell(QStringLiteral("pet_1")), (Cell{10, 9}));
    EXPECT_EQ(unit.recent_cells(), (std::vector<Cell>{{10, 10}, {10, 9}}));
}

TEST_F(UnitOnGrid, WalkWithNowhereToGoFallsBackToIdle) {
    // Walled in on every side, and the cells beyond too.
    for (int r = 7; r <= 13; ++r)
        for (int c = 7; c <= 13; ++c)
            if (!(r == 10 && c == 10))
                grid.blocked_cells.push_back({r, c});
    grid.build_blocked_grid();
    auto unit = make({10, 10});
    unit->enter_state(UnitState::WALK);
    // The walk is planned while the state is being entered, so the fallback shows at once, without
    // an update.
    EXPECT_EQ(unit->state(), UnitState::IDLE);
    EXPECT_EQ(unit->walk_steps_left(), 0);
    EXPECT_TRUE(unit->path().empty());
}

TEST_F(UnitOnGrid, ASelectedPetFinishesItsStepThenWalksWhereClicked) {
    // This is a registry entry without a unit behind it, which is enough to make the cell count as
    // occupied.
    grid.set_actor_cell(QStringLiteral("pet_2"), {12, 11});
    grid.blocked_cells = {{5, 5}};
    grid.build_blocked_grid();
    UnitManager manager(grid, &random);
    manager.spawn_pets({pet(1, "小火鸡", 10, 10)});
    UnitController& unit = *manager.spawned_units().front();

    unit.command_move_to({10, 13});
    unit.update(0.5); // half-way into the first step
    ASSERT_TRUE(unit.is_moving());
    // Selecting drops the rest of the queued path, but the step already begun is kept, since
    // stopping there would leave the pet between two cells.
    manager.handle_left_press(unit.position());
    ASSERT_EQ(manager.selected_unit(), &unit);
    EXPECT_TRUE(unit.hold());
    EXPECT_TRUE(unit.path().empty());
    for (int i = 0; i < 60 * 10; ++i)
        unit.update(kFrame);
    EXPECT_EQ(unit.current_cell(), (Cell{10, 11})); // the step under way was finished, no more
    EXPECT_FALSE(unit.is_moving());

    // Refused orders: a blocked cell, another pet's cell, outside the grid.
    for (const Cell refused : {Cell{5, 5}, Cell{12, 11}}) {
        // The pet stays selected after a refused order, so each click in turn is treated as a new
        // order.
        manager.handle_left_press(GridMapData::cell_to_world(refused));
        EXPECT_TRUE(unit.path().empty()) << cellText(refused).toStdString();
    }
    manager.handle_left_press({-5000, -5000});
    EXPECT_TRUE(unit.path().empty());

    // A click on open ground: the shortest way there, then it stays.
    manager.handle_left_press(GridMapData::cell_to_world({12, 13}));
    // From (10, 11) to (12, 13) is two rows and two columns, hence four steps. The cell the pet
    // stands on is not part of the path.
    EXPECT_EQ(unit.path().size(), 4u);
    std::vector<Cell> visited;
    for (int i = 0; i < 60 * 30; ++i) {
        unit.update(kFrame);
        // A cell is recorded when it differs from the last one, which turns 1800 frames into the
        // list of cells passed.
        if (visited.empty() || visited.back() != unit.current_cell())
            visited.push_back(unit.current_cell());
    }
    EXPECT_EQ(unit.current_cell(), (Cell{12, 13}));
    EXPECT_EQ(visited.size(), 5u); // start plus four steps
    EXPECT_EQ(manager.selected_unit(), &unit);
    EXPECT_EQ(grid.actor_cell(QStringLiteral("pet_1")), (Cell{12, 13}));

    // A second click on the same cell plans the same way again; a click on its own cell (off the hit
    // circle) empties the path and it stays.
    manager.handle_left_press(GridMapData::cell_to_world({12, 15}));
    EXPECT_EQ(unit.path(), (std::vector<Cell>{{12, 14}, {12, 15}}));
    manager.handle_left_press(GridMapData::cell_to_world({12, 15}));
    EXPECT_EQ(unit.path(), (std::vector<Cell>{{12, 14}, {12, 15}}));
    manager.handle_left_press(GridMapData::cell_to_world({12, 13}) + QPointF(0, 60));
    EXPECT_TRUE(unit.path().empty());
    for (int i = 0; i < 60 * 5; ++i)
        unit.update(kFrame);
    EXPECT_EQ(unit.current_cell(), (Cell{12, 13}));
}

// A click in the one frame in which the pet stands on a cell of its path with the rest still queued:
// the new way starts where the pet stands, so every step goes to a neighbouring open cell.
TEST_F(UnitOnGrid, AClickBetweenTwoStepsNeverSkipsCells) {
    // A wall between rows 10 and 12 east of column 11: the old path's end (10, 13) lies beyond it.
    grid.blocked_cells = {{11, 12}, {11, 13}, {11, 14}};
    grid.build_blocked_grid();
    UnitManager manager(grid, &random);
    manager.spawn_pets({pet(1, "小火鸡", 10, 10)});
    UnitController& unit = *manager.spawned_units().front();
    manager.handle_left_press(unit.position());
    manager.handle_left_press(GridMapData::cell_to_world({10, 13}));
    ASSERT_EQ(unit.path().size(), 3u);
    // The condition catches the frame in which the first step has ended and the next has not
    // begun. The path must still hold cells there, or the case would not be tested at all.
    ASSERT_TRUE(runUntil(unit, 5, [&] { return !unit.is_moving() && unit.current_cell() == Cell{10, 11}; }));
    ASSERT_FALSE(unit.path().empty());

    manager.handle_left_press(GridMapData::cell_to_world({12, 13}));
    // The wall starts at column 12, so the way down from (10, 11) leads through (11, 11). A path
    // planned from the old goal would not begin next to the pet.
    EXPECT_EQ(unit.path().front(), (Cell{11, 11}));
    Cell last = unit.current_cell();
    for (int i = 0; i < 60 * 10; ++i) {
        unit.update(kFrame);
        const Cell step = (unit.is_moving() ? unit.target_cell() : unit.current_cell()) - last;
        // Rows and columns together may change by at most one, which rules out diagonal steps as
        // well as jumps. The difference is zero while the pet is still on the same step.
        ASSERT_LE(std::abs(step.row) + std::abs(step.col), 1) << cellText(last).toStdString();
        last = unit.is_moving() ? unit.target_cell() : unit.current_cell();
        ASSERT_FALSE(grid.is_blocked(last));
    }
    EXPECT_EQ(unit.current_cell(), (Cell{12, 13}));
}

TEST_F(UnitOnGrid, SelectionTogglesAndOverlapsHitTheLaterPet) {
    UnitManager manager(grid, &random);
    manager.spawn_pets({pet(1, "A", 10, 10), pet(2, "B", 10, 11)});
    UnitController& a = *manager.spawned_units()[0];
    UnitController& b = *manager.spawned_units()[1];

    manager.handle_left_press({0, 0}); // empty ground, nothing selected
    EXPECT_EQ(manager.selected_unit(), nullptr);

    manager.handle_left_press(a.position());
    EXPECT_TRUE(a.selected());
    manager.handle_left_press(a.position());
    EXPECT_FALSE(a.selected());
    EXPECT_EQ(manager.selected_unit(), nullptr);

    manager.handle_left_press(a.position());
    manager.handle_left_press(b.position());
    EXPECT_FALSE(a.selected());
    EXPECT_TRUE(b.selected());
    // Losing the selection to another pet must also release the hold, or the first pet would stay
    // put from then on.
    EXPECT_FALSE(a.hold());
    // This click deselects the second pet, so the next one starts with nothing selected and cannot
    // be taken for a move order.
    manager.handle_left_press(b.position());

    // Widened hit circles overlap half-way between the pets: the later one is hit.
    a.click_radius = b.click_radius = 80;
    const QPointF middle = (a.position() + b.position()) / 2;
    ASSERT_TRUE(a.hit_test(middle));
    manager.handle_left_press(middle);
    EXPECT_EQ(manager.selected_unit(), &b);
}

TEST(UnitManager, SpawnCorrectionsOnTheShippedMap) {
    GridMapData grid;
    test::loadShippedMap(grid);
    ScriptedRandom random{{0.5}};
    UnitManager manager(grid, &random);
    LogCapture log;
    // Erasing the row tests a missing position. It is read as the lowest int and so lands out of
    // bounds; reading it as 0 would pass for a real row.
    Json missing = pet(6, "无位置", 0, 0);
    missing.erase("spawn_x");
    manager.spawn_pets({pet(1, "小火鸡", 11, 11), pet(2, "叶草精灵", 11, 11), pet(3, "光羽兽", 25, 3),
                        pet(4, "石头", 2, 2), pet(5, "蛋蛋", 10, 10, "egg"), missing});
    std::vector<Cell> cells;
    for (const auto& unit : manager.spawned_units())
        cells.push_back(unit->current_cell());
    // (10, 10) went to the out-of-bounds pet, so the later pet asking for it moves to the first offset.
    EXPECT_EQ(cells, (std::vector<Cell>{{11, 11}, {11, 12}, {10, 10}, {6, 6}, {10, 11}, {11, 10}}));
    EXPECT_EQ(manager.spawned_units()[1]->unit_id(), QStringLiteral("pet_2"));
    EXPECT_EQ(manager.spawned_units()[1]->display_name(), QStringLiteral("叶草精灵"));
    EXPECT_TRUE(manager.spawned_units()[4]->is_egg());
    for (const auto& unit : manager.spawned_units())
        EXPECT_FALSE(unit->selected());
    // Pet 6 logs two lines, because the fallback cell goes through the same duplicate check as a
    // requested one.
    const QStringList expected = {
        "[UnitManager] Spawn cell duplicated for pet 2 (叶草精灵): (11,11) — finding free cell",
        "[UnitManager] Spawn cell out of bounds for pet 3 (光羽兽): (25,3) — falling back to (10,10)",
        "[UnitManager] Spawn cell blocked for pet 4 (石头): (2,2) — finding free cell",
        "[UnitManager] Spawn cell duplicated for pet 5 (蛋蛋): (10,10) — finding free cell",
        QStringLiteral(
            "[UnitManager] Spawn cell out of bounds for pet 6 (无位置): (%1,0) — falling back to (10,10)")
            .arg(std::numeric_limits<int>::min()),
        "[UnitManager] Spawn cell duplicated for pet 6 (无位置): (10,10) — finding free cell",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST(UnitManager, FreeCellSearchFallsBackToTheScanAndThenTenTen) {
    GridMapData grid;
    UnitManager manager(grid);
    // All 400 cells but the last are taken, so the nearby offsets around (0, 0) find nothing and
    // the scan of the whole grid has to reach (19, 19).
    std::set<std::pair<int, int>> taken;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            if (!(r == 19 && c == 19))
                taken.insert({r, c});
    EXPECT_EQ(manager.find_free_cell({0, 0}, taken), (Cell{19, 19}));
    taken.insert({19, 19});
    LogCapture log;
    // With the grid full the search still returns a cell, the fixed (10, 10), although it is
    // taken. The log line is what tells this result from a real find.
    EXPECT_EQ(manager.find_free_cell({0, 0}, taken), (Cell{10, 10}));
    EXPECT_EQ(log.lines, QStringList{"[UnitManager] No free spawn cell found in the entire grid!"});
}

TEST(UnitManager, NoPetsLeaveTheGardenEmpty) {
    GridMapData grid;
    UnitManager manager(grid);
    habitat::WebDataStore store([] { return std::optional<Json>(Json::array()); });
    // The store is initialized before the capture begins, so its own line does not mix with that
    // of the manager.
    store.initialize();
    LogCapture log;
    manager.spawn(store);
    EXPECT_TRUE(manager.spawned_units().empty());
    EXPECT_EQ(log.lines, QStringList{"[UnitManager] No pets found in database"});
}

// Ten simulated minutes of the three starter pets on the shipped garden.
TEST(HabitatSimulation, StarterPetsWanderSafelyForTenMinutes) {
    GridMapData grid;
    test::loadShippedMap(grid);
    // The fixed seed makes the ten minutes repeat exactly, so the frame number in a failure
    // message can be reached again.
    SeededRandom random(20261215);
    UnitManager manager(grid, &random);
    manager.spawn_pets({pet(1, "小火鸡", 11, 11, "stage1", "fireChicken"),
                        pet(2, "叶草精灵", 11, 10, "stage1", "leafSprite"),
                        pet(3, "光羽兽", 10, 11, "stage1", "lumewingBeast")});
    ASSERT_EQ(manager.spawned_units().size(), 3u);
    std::vector<bool> walked(3), slept(3);
    // Mismatches with the registry are counted instead of stopping the run, so a failure reports
    // in how many checks they occurred.
    int legsWithMismatch = 0;
    for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
        manager.update(kFrame);
        for (size_t i = 0; i < 3; ++i) {
            const UnitController& unit = *manager.spawned_units()[i];
            const Cell cell = unit.current_cell();
            ASSERT_TRUE(GridMapData::in_bounds(cell)) << frame;
            ASSERT_FALSE(grid.is_blocked(cell)) << frame;
            if (unit.is_moving()) {
                ASSERT_FALSE(grid.is_blocked(unit.target_cell())) << frame;
                // The unit is on its way between the two cells' centres.
                const QLineF leg(GridMapData::cell_to_world(cell),
                                 GridMapData::cell_to_world(unit.target_cell()));
                // The distances to the two ends add up to the length of the leg when the unit is
                // on the straight line between them, and to more when it strays. The small margin
                // covers rounding.
                ASSERT_LE(QLineF(leg.p1(), unit.position()).length() +
                              QLineF(unit.position(), leg.p2()).length(),
                          leg.length() + 1e-6);
            } else {
                // At rest the position must equal the cell centre exactly, so steps may not leave
                // rounding errors behind.
                ASSERT_EQ(unit.position(), GridMapData::cell_to_world(cell));
            }
            if (grid.actor_cell(unit.unit_id()) != cell)
                ++legsWithMismatch;
            // Once set, a flag stays set for the rest of the run.
            walked[i] = walked[i] || unit.is_moving();
            slept[i] = slept[i] || unit.state() == UnitState::SLEEP;
        }
    }
    EXPECT_EQ(legsWithMismatch, 0);
    for (size_t i = 0; i < 3; ++i) {
        // Without these checks the test would also pass with pets that stand still the whole time.
        EXPECT_TRUE(walked[i]) << i;
        EXPECT_TRUE(slept[i]) << i;
    }
}

} // namespace
