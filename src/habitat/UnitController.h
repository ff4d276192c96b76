#pragma once

#include "habitat/Cell.h"
#include "habitat/PetAiProfile.h"
#include "habitat/PetVisualResolver.h"
#include "habitat/SpriteFrames.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

namespace rz {

class GridMapData;
class Random;

// What the unit's parts show; the scene draws from this and never decides anything itself. Positions
// are relative to the unit's origin (the centre of its cell).
struct UnitVisuals {
    // Animated pet.
    bool sprite_visible = true;
    std::shared_ptr<const SpriteFrames> frames;
    QString animation; // the animation the sprite shows
    bool playing = false;
    AnimationCursor cursor;
    QPointF sprite_position{-16, -20};
    QPointF sprite_scale{0.4, 0.4};
    // Still egg picture.
    bool egg_visible = false;
    QString egg_texture_path = QString::fromLatin1(PetVisualResolver::DEFAULT_EGG_TEXTURE);
    QImage egg_texture;
    QPointF egg_position{-1, -23};
    static constexpr double EGG_SCALE = 0.3;
    // Ground shadow.
    bool shadow_visible = true;
    QPointF shadow_position;
    QPointF shadow_size{72, 18};
    QPointF shadow_offset{0, 18};
    // Two-line name label, drawn in front of every pet and prop.
    QString label_text;
    QColor label_color{0xFF, 0xFF, 0xFF};
    QPointF label_position{-64, -131};
    static constexpr int LABEL_FONT_SIZE = 20;
    // Rising "z" glyphs.
    bool sleep_effect_visible = false;
    QPointF sleep_effect_position{10, -72};
    double sleep_clock = 0.0;
    // Selection ring (kept hidden in the habitat; its mode and flag still follow the unit).
    bool ring_visible = false;
    UnitState ring_mode = UnitState::IDLE;
    bool ring_selected = false;
    static constexpr double RING_Y = 18.0;
    static constexpr double RING_SCALE_Y = 0.55;
};

// One pet on the grid: its set-up, moods, state machine and cell-to-cell movement.
// The grid must outlive the unit.
class UnitController {
public:
    explicit UnitController(QString display_name, Random* random = nullptr);
    ~UnitController();
    UnitController(const UnitController&) = delete;
    UnitController& operator=(const UnitController&) = delete;

    static constexpr const char* TEMPLATE_FRAMES = "res://animations/lumewingBeast-stage2-frames.json";

    // The unit enters the scene (before setup): placeholder visuals, sleep effect, state timer.
    void start();
    // Places the unit on its start cell; false (with the fault reported) when a precondition fails.
    bool setup(const QString& unit_id, Cell start_cell, GridMapData* grid,
               const QString& stage = QStringLiteral("stage1"),
               const QString& species = QStringLiteral("fireChicken"));
    // The unit leaves the scene: it leaves the grid's registry.
    void exit_scene();

    // One frame of behaviour.
    void update(double dt);
    // One frame of the pictures: the sprite's animation and the sleep effect's clock.
    void advance_visuals(double dt);

    void set_selected(bool flag);
    void command_move_to(Cell cell);
    void enter_state(UnitState state);
    bool hit_test(QPointF world) const;
    void apply_visual_metrics(const VisualMetrics& metrics);

    static QString stage_label(const QString& stage);
    static QString walk_animation(Cell direction, const QString& current);
    static QString idle_animation(Cell direction);
    static QString sleep_animation(Cell direction);

    // Settings.
    double move_speed = 90.0;
    double click_radius = 48.0;
    QString current_animation = QStringLiteral("left-down-idle");

    // Read access for the scene and tests.
    const QString& unit_id() const { return m_unit_id; }
    const QString& display_name() const { return m_display_name; }
    const QString& species_key() const { return m_species_key; }
    const QString& stage() const { return m_stage; }
    bool is_egg() const { return m_is_egg; }
    QPointF position() const { return m_position; }
    Cell current_cell() const { return m_current_cell; }
    Cell target_cell() const { return m_target_cell; }
    QPointF target_position() const { return m_target_position; }
    const std::vector<Cell>& path() const { return m_path; }
    bool is_moving() const { return m_is_moving; }
    Cell facing() const { return m_facing; }
    double energy() const { return m_energy; }
    double restlessness() const { return m_restlessness; }
    int walk_steps_left() const { return m_walk_steps_left; }
    const std::vector<Cell>& recent_cells() const { return m_recent_cells; }
    UnitState state() const { return m_state; }
    bool hold() const { return m_hold; }
    double state_timer() const { return m_state_timer; }
    bool selected() const { return m_selected; }
    const UnitVisuals& visuals() const { return m_visuals; }

    // For tests: set the moods directly.
    void set_moods(double energy, double restlessness);

private:
    double roll();
    void apply_species_and_stage(const QString& species, const QString& stage);
    void ensure_animation_playing();
    void play(const QString& name);
    void play_idle_or_sleep(const QString& name);
    void update_sleep_effect();
    void drift_moods(double dt);
    void reset_state_timer();
    void pick_next_walk();
    Cell path_origin() const;
    void begin_step(Cell next);
    void advance_step(double dt);
    void remember_cell(Cell cell);

    Random* m_random;
    QString m_unit_id;
    QString m_display_name;
    QString m_species_key = QStringLiteral("fireChicken");
    QString m_stage;
    bool m_is_egg = false;
    GridMapData* m_grid = nullptr;
    QPointF m_position;
    Cell m_current_cell{0, 0};
    Cell m_target_cell{0, 0};
    QPointF m_target_position;
    std::vector<Cell> m_path;
    bool m_is_moving = false;
    Cell m_facing{0, -1};
    double m_energy = 0.72;
    double m_restlessness = 0.28;
    int m_walk_steps_left = 0;
    std::vector<Cell> m_recent_cells;
    UnitState m_state = UnitState::IDLE;
    bool m_hold = false;
    double m_state_timer = 0.0;
    bool m_selected = false;
    UnitVisuals m_visuals;
};

} // namespace rz
