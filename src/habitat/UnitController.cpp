/*
 * Runs one pet on the grid: it drifts the pet's moods, picks its next state, walks it cell by cell
 * and records what should be shown in m_visuals. Each update does one of three things: it carries
 * on the step under way, begins the next cell queued in m_path, or runs down the state timer and
 * chooses a new state. Walks picked by the pet and orders from outside both go through
 * command_move_to, which fills m_path. The grid's registry changes on arrival, not when a step
 * begins. start comes before setup, and until setup has succeeded m_grid is null and update does
 * nothing.
 */
#include "habitat/UnitController.h"

#include "core/Random.h"
#include "habitat/GridMapData.h"
#include "habitat/HabitatDrawing.h"
#include "habitat/HabitatSupport.h"

#include <QCoreApplication>
#include <QLineF>
#include <algorithm>
#include <cmath>

namespace rz {

namespace {

constexpr const char* kClass = "UnitController";
// Bounds the history handed to candidate_cells; remember_cell drops the oldest cell beyond it.
constexpr size_t kRecentCellLimit = 6;
// The label is set in a dark warm brown that reads on the grass and on the paths.
const QColor kLabelColor(0x4A, 0x2E, 0x1F);

// One generator, made on first use and shared by the units constructed without their own.
Random& fallbackRandom() {
    static SystemRandom random;
    return random;
}

// Change of each mood per second; drift_moods scales it by the frame time.
struct Drift {
    double energy;
    double restlessness;
};

// Walking tires and calms, sleeping restores and calms, idling restores slowly and builds
// restlessness. From the initial energy of 0.72, about 6.5 seconds of unbroken walking reach 0
// (0.72 / 0.11).
Drift driftFor(UnitState state) {
    switch (state) {
    case UnitState::WALK:
        return {-0.11, -0.07};
    case UnitState::SLEEP:
        return {0.09, -0.1};
    case UnitState::IDLE:
        break;
    }
    return {0.015, 0.055};
}

// Only single steps along one axis have a name. A zero, diagonal or longer difference gives an
// empty string, and each caller chooses its own fallback.
QString directionName(Cell d) {
    if (d == Cell{0, 1})
        return QStringLiteral("right-down");
    if (d == Cell{0, -1})
        return QStringLiteral("left-up");
    if (d == Cell{-1, 0})
        return QStringLiteral("right-up");
    if (d == Cell{1, 0})
        return QStringLiteral("left-down");
    return QString();
}

} // namespace

// The generator is borrowed and never deleted here, so one passed in must outlive the unit.
UnitController::UnitController(QString display_name, Random* random)
    : m_random(random ? random : &fallbackRandom()), m_display_name(std::move(display_name)) {}

// Dropping the unit also takes it out of the registry. After an earlier exit_scene this does
// nothing, because m_grid is already null.
UnitController::~UnitController() {
    exit_scene();
}

double UnitController::roll() {
    return m_random->next();
}

QString UnitController::stage_label(const QString& stage) {
    if (stage == QLatin1String("egg"))
        return QCoreApplication::translate("rz::UnitController", "蛋");
    if (stage == QLatin1String("stage1"))
        return QCoreApplication::translate("rz::UnitController", "一阶段");
    if (stage == QLatin1String("stage2"))
        return QCoreApplication::translate("rz::UnitController", "二阶段");
    if (stage == QLatin1String("stage3"))
        return QCoreApplication::translate("rz::UnitController", "三阶段");
    return stage;
}

// A direction without a name keeps the current animation, so the sprite is never given an empty
// one.
QString UnitController::walk_animation(Cell direction, const QString& current) {
    const QString name = directionName(direction);
    return name.isEmpty() ? current : name + QStringLiteral("-walk");
}

// Falls back to left-up, which is also the direction of the initial m_facing {0, -1}.
QString UnitController::idle_animation(Cell direction) {
    const QString name = directionName(direction);
    return (name.isEmpty() ? QStringLiteral("left-up") : name) + QStringLiteral("-idle");
}

QString UnitController::sleep_animation(Cell direction) {
    const QString name = directionName(direction);
    return (name.isEmpty() ? QStringLiteral("left-up") : name) + QStringLiteral("-sleep");
}

void UnitController::start() {
    // The template's placeholder pictures, until set-up applies the pet's own.
    m_visuals.frames = SpriteFrames::load(QString::fromLatin1(TEMPLATE_FRAMES));
    if (!m_is_egg)
        play(current_animation);
    update_sleep_effect();
    reset_state_timer();
}

// Applies the looks before checking the placement, so a refused unit already carries its species,
// stage and pictures. The checks run from the null grid onwards, as the later ones call through
// the pointer, and only the first fault is reported.
bool UnitController::setup(const QString& unit_id, Cell start_cell, GridMapData* grid, const QString& stage,
                           const QString& species) {
    m_unit_id = unit_id;
    m_grid = grid;
    apply_species_and_stage(species, stage);
    QString fault;
    if (!grid)
        fault = QStringLiteral("Unit setup requires a GridMapData reference.");
    else if (!GridMapData::in_bounds(start_cell))
        fault = QStringLiteral("Unit start_cell is out of bounds: %1").arg(cellText(start_cell));
    else if (grid->is_blocked(start_cell))
        fault = QStringLiteral("Unit start_cell overlaps a blocked tile: %1").arg(cellText(start_cell));
    else if (grid->is_cell_occupied(start_cell, unit_id))
        fault = QStringLiteral("Unit start_cell is already occupied: %1").arg(cellText(start_cell));
    if (!fault.isEmpty()) {
        habitatError(kClass, fault);
        // A unit that could not be placed stays inert: it neither acts nor touches the registry.
        m_grid = nullptr;
        return false;
    }
    // Current and target cell start out equal and the position sits exactly on the cell's centre,
    // so no step is pending.
    m_current_cell = start_cell;
    m_target_cell = start_cell;
    m_target_position = GridMapData::cell_to_world(start_cell);
    m_position = m_target_position;
    grid->set_actor_cell(unit_id, start_cell);
    remember_cell(start_cell);
    // An egg is held for good: set_selected returns early for eggs, so nothing there releases the
    // hold and update never reaches the state choice.
    m_hold = m_is_egg;
    m_visuals.label_text = m_display_name + QLatin1Char('\n') + stage_label(m_stage);
    m_visuals.label_color = kLabelColor;
    return true;
}

// The registry entry is removed by id while the pointer is still set. Clearing m_grid afterwards
// stops update, path picking and a second removal. A unit refused by setup has no grid, so it
// cannot remove an entry it never made.
void UnitController::exit_scene() {
    if (m_grid && !m_unit_id.isEmpty())
        m_grid->remove_actor(m_unit_id);
    m_grid = nullptr;
}

void UnitController::apply_species_and_stage(const QString& species, const QString& stage) {
    m_species_key = species;
    m_stage = stage;
    m_is_egg = PetVisualResolver::is_egg_stage(stage);
    if (m_is_egg) {
        m_visuals.sprite_visible = false;
        m_visuals.egg_visible = true;
        const QString path = PetVisualResolver::egg_texture_path(species);
        const QImage picture(habitatResourceFile(path));
        // An unreadable picture leaves the previous texture and its path in place, so the two keep
        // matching.
        if (!picture.isNull()) {
            m_visuals.egg_texture_path = path;
            m_visuals.egg_texture = picture;
        }
        apply_visual_metrics(PetVisualResolver::visual_metrics(species, stage));
        update_sleep_effect();
        return;
    }
    m_visuals.sprite_visible = true;
    m_visuals.egg_visible = false;
    m_visuals.sprite_scale = PetVisualResolver::sprite_scale(species, stage);
    // When the frames cannot be loaded the sprite keeps those it has, normally the template's from
    // start.
    if (auto frames = SpriteFrames::load(PetVisualResolver::frames_path(species, stage)))
        m_visuals.frames = std::move(frames);
    apply_visual_metrics(PetVisualResolver::visual_metrics(species, stage));
    ensure_animation_playing();
    update_sleep_effect();
}

// Sprite and egg get the same summed offset, so the position is right whichever of the two is
// visible.
void UnitController::apply_visual_metrics(const VisualMetrics& metrics) {
    const QPointF picture = metrics.sprite_offset + metrics.sprite_position_offset;
    m_visuals.sprite_position = picture;
    m_visuals.egg_position = picture;
    m_visuals.label_position = metrics.label_offset;
    m_visuals.shadow_position = metrics.shadow_position_offset;
    m_visuals.shadow_visible = true;
    m_visuals.shadow_size = metrics.shadow_size;
    m_visuals.shadow_offset = metrics.shadow_offset;
}

// Makes sure the shown name exists in the frames just applied: the current animation first, then
// the idle one for the facing, then the first one listed. current_animation follows the choice, so
// later calls start from a name that exists. With no animations at all nothing changes.
void UnitController::ensure_animation_playing() {
    const SpriteFrames* frames = m_visuals.frames.get();
    if (!frames)
        return;
    if (frames->has_animation(current_animation)) {
        play(current_animation);
        return;
    }
    const QString idle = idle_animation(m_facing);
    if (frames->has_animation(idle)) {
        current_animation = idle;
        play(idle);
        return;
    }
    if (!frames->animations.empty()) {
        current_animation = frames->animations.front().name;
        play(current_animation);
    }
}

// Asking for the animation already playing keeps its cursor. Without this, each step of a straight
// walk would restart the walk cycle at frame 0.
void UnitController::play(const QString& name) {
    if (m_visuals.playing && m_visuals.animation == name)
        return;
    m_visuals.animation = name;
    m_visuals.playing = true;
    m_visuals.cursor = {};
}

void UnitController::play_idle_or_sleep(const QString& name) {
    current_animation = name;
    play(name);
    update_sleep_effect();
}

void UnitController::update_sleep_effect() {
    m_visuals.sleep_effect_visible = !m_is_egg && m_state == UnitState::SLEEP;
}

void UnitController::set_moods(double energy, double restlessness) {
    m_energy = std::clamp(energy, 0.0, 1.0);
    m_restlessness = std::clamp(restlessness, 0.0, 1.0);
}

// A moving pet drifts as if walking whatever its state, so one sent off while idle or asleep tires
// too. Half a second of it takes energy from 0.72 to 0.665.
void UnitController::drift_moods(double dt) {
    const Drift d = driftFor(m_is_moving ? UnitState::WALK : m_state);
    m_energy = std::clamp(m_energy + d.energy * dt, 0.0, 1.0);
    m_restlessness = std::clamp(m_restlessness + d.restlessness * dt, 0.0, 1.0);
}

void UnitController::update(double dt) {
    if (!m_grid || m_unit_id.isEmpty())
        return;
    // A broken frame time (negative, NaN, infinite) must not corrupt moods or positions.
    if (!std::isfinite(dt) || dt < 0)
        return;
    drift_moods(dt);
    if (m_is_moving) {
        advance_step(dt);
        return;
    }
    // The cell leaves the queue before the step begins, so m_path holds only cells not yet
    // started. Advancing in the same frame spends dt on the new step.
    if (!m_path.empty()) {
        const Cell next = m_path.front();
        m_path.erase(m_path.begin());
        begin_step(next);
        advance_step(dt);
        return;
    }
    // The hold comes after the movement branches on purpose: it stops the pet's own decisions,
    // while a selected pet still walks where it is told.
    if (m_hold)
        return;
    m_state_timer -= dt;
    if (m_state_timer <= 0)
        enter_state(
            PetAiProfile::choose_next_state(m_state, m_energy, m_restlessness, m_walk_steps_left, roll()));
}

// Needs no grid, so pictures keep moving for a unit that update leaves alone. The frames are
// looked up by name each time, and a name they lack just skips the animation.
void UnitController::advance_visuals(double dt) {
    if (!std::isfinite(dt) || dt <= 0)
        return;
    if (m_visuals.frames && m_visuals.playing)
        if (const SpriteAnimation* animation = m_visuals.frames->animation(m_visuals.animation))
            advance_animation(*animation, m_visuals.cursor, dt);
    m_visuals.sleep_clock = advance_sleep_clock(m_visuals.sleep_clock, dt);
}

void UnitController::enter_state(UnitState state) {
    m_state = state;
    m_visuals.ring_mode = state;
    update_sleep_effect();
    switch (state) {
    case UnitState::IDLE:
        m_state_timer = PetAiProfile::state_duration(UnitState::IDLE, m_energy, m_restlessness, roll());
        play_idle_or_sleep(idle_animation(m_facing));
        break;
    case UnitState::WALK:
        // Steps left over from a walk in progress are kept; a new count is rolled only once they
        // are used up.
        if (m_walk_steps_left <= 0)
            m_walk_steps_left = PetAiProfile::walk_step_count(m_energy, m_restlessness, roll());
        pick_next_walk();
        m_state_timer = 0.0;
        // No candidate could be reached, so the pet idles instead of staying in WALK with nowhere
        // to go. The nested call goes one level deep, as IDLE does not change state again.
        if (m_path.empty()) {
            m_walk_steps_left = 0;
            enter_state(UnitState::IDLE);
        }
        break;
    case UnitState::SLEEP:
        m_walk_steps_left = 0;
        m_state_timer = PetAiProfile::state_duration(UnitState::SLEEP, m_energy, m_restlessness, roll());
        play_idle_or_sleep(sleep_animation(m_facing));
        break;
    }
}

// A walk is timed by its path rather than the clock; zero makes the next free update choose a
// state at once.
void UnitController::reset_state_timer() {
    switch (m_state) {
    case UnitState::IDLE:
    case UnitState::SLEEP:
        m_state_timer = PetAiProfile::state_duration(m_state, m_energy, m_restlessness, roll());
        break;
    case UnitState::WALK:
        m_state_timer = 0.0;
        break;
    }
}

// Tries the candidates in the order given and stops at the first that yields a route.
// command_move_to returns nothing, so a filled m_path is the sign of success; update reaches this
// only with an empty queue.
void UnitController::pick_next_walk() {
    if (!m_grid)
        return;
    const Cell origin = path_origin();
    for (const Cell cell : PetAiProfile::candidate_cells(origin, m_facing, m_recent_cells)) {
        if (!GridMapData::in_bounds(cell) || m_grid->is_cell_occupied(cell, m_unit_id))
            continue;
        command_move_to(cell);
        if (!m_path.empty())
            return;
    }
}

// A refused order, or one without a route, leaves the present path untouched. An order to the cell
// the pet stands on or is stepping onto drops the rest of the queue, and a step under way still
// finishes.
void UnitController::command_move_to(Cell cell) {
    if (m_is_egg || !m_grid || cell == INVALID_CELL || m_grid->is_cell_occupied(cell, m_unit_id))
        return;
    const Cell origin = path_origin();
    if (cell == origin) {
        m_path.clear();
        return;
    }
    std::vector<Cell> path = m_grid->find_path(origin, cell, m_unit_id);
    if (!path.empty())
        m_path = std::move(path);
}

// Where a new path starts: the cell a step under way ends on, else the cell the unit stands on. A unit
// that has just arrived on a cell of its path stands there for a frame with the rest still queued; a
// new path replaces the queue, so it must start from that cell and not from the old path's end, or the
// first step would skip cells (and cross blocked ground).
Cell UnitController::path_origin() const {
    return m_is_moving ? m_target_cell : m_current_cell;
}

// Leaves m_current_cell and the registry alone: until arrival the unit is still registered on the
// cell it is leaving.
void UnitController::begin_step(Cell next) {
    const Cell d = next - m_current_cell;
    m_target_cell = next;
    m_target_position = GridMapData::cell_to_world(next);
    m_is_moving = true;
    m_facing = d;
    current_animation = walk_animation(d, current_animation);
    play(current_animation);
}

void UnitController::advance_step(double dt) {
    const QPointF delta = m_target_position - m_position;
    const double distance = std::hypot(delta.x(), delta.y());
    const double reach = move_speed * dt;
    // At 90 units a second and a dt of 0.1 the reach is 9, so 40 units away the pet covers 9/40 of
    // the gap. The lower bound keeps the division away from zero, and a remainder of 0.001 or less
    // counts as arrival.
    if (distance > reach && distance > 1e-6) {
        m_position += delta * (reach / distance);
        if (distance - reach > 1e-3)
            return;
    }
    m_position = m_target_position;
    // move_actor needs the old cell, so it must run before m_current_cell is overwritten.
    m_grid->move_actor(m_unit_id, m_current_cell, m_target_cell);
    m_current_cell = m_target_cell;
    m_is_moving = false;
    remember_cell(m_current_cell);
    // Cells are still queued: the next update begins the next one, and no state is chosen halfway
    // along a path.
    if (!m_path.empty())
        return;
    if (m_state == UnitState::WALK) {
        // A finished path counts as one walk step, however many cells it crossed.
        m_walk_steps_left = std::max(0, m_walk_steps_left - 1);
        const UnitState next =
            PetAiProfile::choose_next_state(m_state, m_energy, m_restlessness, m_walk_steps_left, roll());
        if (next == UnitState::WALK) {
            pick_next_walk();
            if (!m_path.empty()) {
                const Cell first = m_path.front();
                m_path.erase(m_path.begin());
                begin_step(first);
                // With no time to spend this moves nothing; the pet faces its new way at once and
                // shows no idle frame between two paths.
                advance_step(0.0);
                return;
            }
        }
        enter_state(next);
    } else if (m_state == UnitState::IDLE) {
        // The idle timer stood still during the walk, so the pet idles on for the time it had
        // left.
        play_idle_or_sleep(idle_animation(m_facing));
    } else {
        // A sleeping pet walked about while selected lies down again where it arrives.
        play_idle_or_sleep(sleep_animation(m_facing));
    }
}

// Oldest cell first, with no immediate repeats. After six different cells in a row, the seventh
// pushes out the first.
void UnitController::remember_cell(Cell cell) {
    if (!m_recent_cells.empty() && m_recent_cells.back() == cell)
        return;
    m_recent_cells.push_back(cell);
    if (m_recent_cells.size() > kRecentCellLimit)
        m_recent_cells.erase(m_recent_cells.begin());
}

// Selecting cancels the queue, but a step under way still ends on its cell, so the pet never stops
// between cells. The state itself is kept; releasing rolls a fresh timer for it, or zero for WALK.
void UnitController::set_selected(bool flag) {
    m_selected = flag;
    m_visuals.ring_selected = flag;
    if (m_is_egg)
        return;
    if (flag) {
        m_hold = true;
        m_path.clear();
        m_walk_steps_left = 0;
    } else {
        m_hold = false;
        reset_state_timer();
    }
}

// A circle around the unit's origin, edge included: with the default radius a press exactly 48
// units away still hits.
bool UnitController::hit_test(QPointF world) const {
    return QLineF(m_position, world).length() <= click_radius;
}

} // namespace rz
