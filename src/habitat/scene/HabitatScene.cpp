#include "habitat/scene/HabitatScene.h"

#include "habitat/HabitatSupport.h"
#include "habitat/IDataStore.h"
#include "habitat/scene/SceneItems.h"

#include <QPainter>
#include <future>
#include <limits>
#include <vector>

namespace rz {

namespace {

// Scene-level draw order: the garden, then the units, then every label, then the developer overlay.
enum Layer { GardenLayer = 0, GrassLayer, UnitsLayer, LabelLayer, TestLayer };

struct Picture {
    const char* name;
    const char* resource;
    QPointF position;
    QPointF scale;
};

// Centres and scales of the painted garden; the stone and the fence are drawn 50 px (before scaling)
// above their positions, which order them among the pets.
constexpr Picture kGarden{"GeminiMap2", "res://assets/Gemini_map2.png", {961.82, 538}, {1.41146, 1.41146}};
constexpr Picture kGrass{"Grass", "res://assets/grass.png", {1893, 989}, {0.60528, 0.60528}};
constexpr Picture kStone{"MapTopShitou", "res://assets/shitou.png", {176, 1070}, {1.51875, 1.51875}};
constexpr Picture kFence{"MapTopFence", "res://assets/fence.png", {1128, 409}, {1.46251, 1.48993}};
constexpr double kPropLift = 50.0;

PictureItem* addPicture(const Picture& picture, QImage image, QPointF offset, QGraphicsItem* parent,
                        QGraphicsScene* scene) {
    // A missing or unreadable picture leaves its node empty.
    auto* item = new PictureItem(std::move(image), offset, parent);
    setNodeName(item, QLatin1String(picture.name));
    item->setPos(picture.position);
    item->setTransform(QTransform::fromScale(picture.scale.x(), picture.scale.y()));
    if (!parent)
        scene->addItem(item);
    return item;
}

} // namespace

HabitatScene::HabitatScene(Random* random, QObject* parent)
    : QGraphicsScene(0, 0, DESIGN_WIDTH, DESIGN_HEIGHT, parent),
      m_manager(std::make_unique<UnitManager>(m_grid, random)) {
    // A handful of moving items: an index would be rebuilt on every step for nothing.
    setItemIndexMethod(NoIndex);
}

HabitatScene::~HabitatScene() {
    // The items read the units; they go first.
    m_unitItems.clear();
    clear();
}

void HabitatScene::build() {
    // The four pictures decode side by side (the garden is a large picture) while the grid loads.
    const Picture* pictures[] = {&kGarden, &kGrass, &kStone, &kFence};
    std::vector<std::future<QImage>> decoded;
    for (const Picture* picture : pictures)
        decoded.push_back(std::async(std::launch::async, [file = habitatResourceFile(QLatin1String(
                                                              picture->resource))] { return QImage(file); }));
    m_grid.start();
    m_ground = {addPicture(kGarden, decoded[0].get(), {}, nullptr, this),
                addPicture(kGrass, decoded[1].get(), {}, nullptr, this)};
    m_ground[0]->setZValue(GardenLayer);
    m_ground[1]->setZValue(GrassLayer);
    // Painted with the view's background (paintGround), so a frame only copies them.
    for (PictureItem* item : m_ground)
        item->setFlag(QGraphicsItem::ItemHasNoContents);

    m_units = new GroupItem(QStringLiteral("Units"));
    m_units->setZValue(UnitsLayer);
    addItem(m_units);
    for (size_t i : {2u, 3u}) {
        PictureItem* item = addPicture(*pictures[i], decoded[i].get(), {0, -kPropLift}, m_units, this);
        item->setZValue(pictures[i]->position.y());
    }
    // Labels are drawn in front of every pet and prop, in the pets' order.
    m_labels = new GroupItem(QStringLiteral("Labels"));
    m_labels->setZValue(LabelLayer);
    addItem(m_labels);

    m_testNode = new TestNodeItem(m_grid);
    m_testNode->setZValue(TestLayer);
    m_testNode->setVisible(false);
    addItem(m_testNode);
}

void HabitatScene::paintGround(QPainter* painter) const {
    for (PictureItem* item : m_ground) {
        painter->save();
        painter->setTransform(item->sceneTransform(), true);
        item->paint(painter, nullptr, nullptr);
        painter->restore();
    }
}

void HabitatScene::spawn(IDataStore& store) {
    m_manager->spawn(store);
    for (const auto& unit : m_manager->spawned_units()) {
        if (itemFor(*unit))
            continue;
        auto* item = new UnitItem(*unit, m_labels, m_units);
        m_unitItems.push_back(item);
    }
}

void HabitatScene::step(double dt) {
    m_manager->update(dt);
    for (const auto& unit : m_manager->spawned_units())
        unit->advance_visuals(dt);
    syncItems();
}

void HabitatScene::press(QPointF world) {
    m_manager->handle_left_press(world);
    syncItems();
}

void HabitatScene::syncItems() {
    for (UnitItem* item : m_unitItems)
        item->sync();
}

bool HabitatScene::animating() const {
    for (const auto& unit : m_manager->spawned_units()) {
        if (unit->is_moving() || !unit->path().empty())
            return true;
        const UnitVisuals& v = unit->visuals();
        if (v.sleep_effect_visible)
            return true;
        if (v.sprite_visible && v.playing && v.frames && !v.cursor.finished)
            if (const SpriteAnimation* animation = v.frames->animation(v.animation);
                animation && animation->frames.size() > 1)
                return true;
    }
    return false;
}

double HabitatScene::secondsUntilDecision() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& unit : m_manager->spawned_units()) {
        if (unit->hold() || unit->is_moving() || !unit->path().empty() || unit->unit_id().isEmpty())
            continue;
        soonest = std::min(soonest, std::max(0.0, unit->state_timer()));
    }
    return soonest;
}

UnitItem* HabitatScene::itemFor(const UnitController& unit) const {
    for (UnitItem* item : m_unitItems)
        if (&item->unit() == &unit)
            return item;
    return nullptr;
}

QGraphicsItem* HabitatScene::node(const QString& name) const {
    for (QGraphicsItem* item : items())
        if (nodeName(item) == name)
            return item;
    return nullptr;
}

} // namespace rz
