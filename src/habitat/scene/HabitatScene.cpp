#include "habitat/scene/HabitatScene.h"

#include "habitat/HabitatSupport.h"
#include "habitat/scene/SceneItems.h"
#include "habitat/store/IDataStore.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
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

// How far (design px) the garden's edge colours reach into the meadow around it.
constexpr double kEdgeBlendReach = 48.0;

// One edge of the garden picture as a strip that fades away from the garden: the colours of its
// outermost lines, averaged across `depth` lines and blurred along the edge the more the further from
// the garden (so the strip starts as the edge itself, and a stone or a flower
// at the edge becomes a soft patch, not a streak), with the alpha falling from opaque at the garden
// to nothing at the strip's far end. `horizontal`: a top or bottom edge; `inwardFirst`: the strip's
// first row (or column) lies against the garden.
QImage edgeStrip(const QImage& image, bool horizontal, bool atStart, bool inwardFirst) {
    // Only the outermost lines are read, pixel by pixel, from the picture as decoded.
    const int length = horizontal ? image.width() : image.height();
    const int across = horizontal ? image.height() : image.width();
    if (length < 1 || across < 1)
        return {};
    constexpr int depth = 3, steps = 16, blur = 48;
    std::vector<std::array<double, 3>> line(size_t(length), {0, 0, 0});
    for (int i = 0; i < length; ++i)
        for (int d = 0; d < std::min(depth, across); ++d) {
            const int a = atStart ? d : across - 1 - d;
            const QRgb c = horizontal ? image.pixel(i, a) : image.pixel(a, i);
            line[size_t(i)][0] += qRed(c);
            line[size_t(i)][1] += qGreen(c);
            line[size_t(i)][2] += qBlue(c);
        }
    const double lines = std::min(depth, across);
    QImage strip(horizontal ? QSize(length, steps) : QSize(steps, length),
                 QImage::Format_ARGB32_Premultiplied);
    // Prefix sums along the edge: the blur widens with the distance from the garden, so the strip
    // starts as the edge's own colours and ends as broad soft patches.
    std::vector<std::array<double, 3>> prefix(size_t(length) + 1, {0, 0, 0});
    for (int i = 0; i < length; ++i)
        for (size_t k = 0; k < 3; ++k)
            prefix[size_t(i) + 1][k] = prefix[size_t(i)][k] + line[size_t(i)][k];
    for (int s = 0; s < steps; ++s) {
        const double t = s / double(steps - 1);         // 0 against the garden, 1 at the far end
        const double alpha = 1.0 - t * t * (3 - 2 * t); // smooth fall-off
        const int radius = int(std::lround(t * blur));
        for (int i = 0; i < length; ++i) {
            const int from = std::max(0, i - radius), to = std::min(length, i + radius + 1);
            const auto channel = [&](size_t k) {
                const double mean = (prefix[size_t(to)][k] - prefix[size_t(from)][k]) / ((to - from) * lines);
                return int(std::lround(mean * alpha));
            };
            const QRgb c = qRgba(channel(0), channel(1), channel(2), int(std::lround(255 * alpha)));
            if (horizontal)
                strip.setPixel(i, inwardFirst ? s : steps - 1 - s, c);
            else
                strip.setPixel(inwardFirst ? s : steps - 1 - s, i, c);
        }
    }
    return strip;
}

HabitatScene::EdgeBlend edgeBlendOf(const QImage& garden) {
    if (garden.isNull())
        return {};
    const QSizeF size(garden.width() * kGarden.scale.x(), garden.height() * kGarden.scale.y());
    const QRectF picture(kGarden.position - QPointF(size.width() / 2, size.height() / 2), size);
    return {picture, edgeStrip(garden, true, true, false), edgeStrip(garden, true, false, true),
            edgeStrip(garden, false, true, false), edgeStrip(garden, false, false, true)};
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
    QImage garden = decoded[0].get();
    m_edgeBlend = edgeBlendOf(garden);
    m_ground = {addPicture(kGarden, std::move(garden), {}, nullptr, this),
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

void HabitatScene::setLabelScale(double scale) {
    m_labelScale = std::max(1.0, scale);
    for (UnitItem* item : m_unitItems)
        item->label()->setScale(m_labelScale);
}

namespace {

// The meadow of the garden picture's margin, its texture and the trees around it.
const QColor kMeadow(0x7f, 0xb5, 0x60);
const QColor kMeadowDark(0x73, 0xa9, 0x55), kMeadowLight(0x8c, 0xc0, 0x68);
const QColor kTrunk(0x8a, 0x5a, 0x3a), kCrown(0x4a, 0x94, 0x44), kCrownLight(0x6f, 0xb8, 0x5a);
const QColor kOutline(0x2e, 0x4a, 0x2a);
constexpr double kTreeStep = 120.0;

// A small deterministic hash in [0, 1] for scattering.
double scatter(int a, int b, int salt) {
    quint32 h = quint32(a) * 73856093u ^ quint32(b) * 19349663u ^ quint32(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return double(h & 0xffff) / 65535.0;
}

QRectF treeBounds(QPointF base, double size) {
    return QRectF(base.x() - size, base.y() - size * 1.6, size * 2, size * 1.85);
}

void paintTree(QPainter* p, QPointF base, double size) {
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0x2e, 0x5a, 0x2a, 70));
    p->drawEllipse(base + QPointF(8, 2), size * 0.5, size * 0.18);
    p->setPen(QPen(kOutline, 3));
    p->setBrush(kTrunk);
    p->drawRect(QRectF(base.x() - size * 0.12, base.y() - size * 0.6, size * 0.24, size * 0.62));
    QPainterPath crown;
    crown.setFillRule(Qt::WindingFill);
    crown.addEllipse(base + QPointF(0, -size * 1.05), size * 0.55, size * 0.5);
    crown.addEllipse(base + QPointF(-size * 0.38, -size * 0.78), size * 0.4, size * 0.36);
    crown.addEllipse(base + QPointF(size * 0.38, -size * 0.78), size * 0.4, size * 0.36);
    p->setPen(QPen(kOutline, 3.5));
    p->setBrush(kCrown);
    p->drawPath(crown.simplified());
    p->setPen(Qt::NoPen);
    p->setBrush(kCrownLight);
    p->drawEllipse(base + QPointF(-size * 0.15, -size * 1.2), size * 0.22, size * 0.16);
}

} // namespace

void HabitatScene::paintSurroundings(QPainter* painter, const QRectF& rect, const EdgeBlend* blend) {
    const QRectF design(0, 0, DESIGN_WIDTH, DESIGN_HEIGHT);
    if (design.contains(rect))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Outside the design space only: the garden picture's own edge stays as it is.
    QPainterPath outside;
    outside.addRect(rect);
    QPainterPath inside;
    inside.addRect(design);
    painter->setClipPath(outside.subtracted(inside));
    painter->fillRect(rect, kMeadow);
    if (blend && !blend->picture.isEmpty()) {
        // The garden picture's edges fading into the meadow, from where the picture really ends (also
        // over the sliver of design space it may leave uncovered).
        painter->save();
        QPainterPath beyondPicture;
        beyondPicture.addRect(rect);
        QPainterPath picturePath;
        picturePath.addRect(blend->picture);
        painter->setClipPath(beyondPicture.subtracted(picturePath));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF g = blend->picture;
        const double reach = kEdgeBlendReach;
        const std::pair<const QImage*, QRectF> strips[] = {
            {&blend->top, QRectF(g.left(), g.top() - reach, g.width(), reach)},
            {&blend->bottom, QRectF(g.left(), g.bottom(), g.width(), reach)},
            {&blend->left, QRectF(g.left() - reach, g.top(), reach, g.height())},
            {&blend->right, QRectF(g.right(), g.top(), reach, g.height())},
        };
        for (const auto& [strip, target] : strips)
            if (!strip->isNull() && target.intersects(rect))
                painter->drawImage(target, *strip);
        painter->restore();
    }
    // A lattice fixed in design space, so the same spot always shows the same tree or tuft.
    const int c0 = int(std::floor(rect.left() / kTreeStep)) - 1,
              c1 = int(std::ceil(rect.right() / kTreeStep));
    const int r0 = int(std::floor(rect.top() / kTreeStep)),
              r1 = int(std::ceil(rect.bottom() / kTreeStep)) + 1;
    painter->setPen(Qt::NoPen);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int i = 0; i < 6; ++i) {
                const QPointF at((c + scatter(c, r, 10 + i)) * kTreeStep,
                                 (r + scatter(c, r, 20 + i)) * kTreeStep);
                painter->setBrush(scatter(c, r, 30 + i) > 0.5 ? kMeadowDark : kMeadowLight);
                const double radius = 3 + scatter(c, r, 40 + i) * 5;
                painter->drawEllipse(at, radius, radius * 0.8);
            }
    // Trees wholly outside the design space, drawn from the back (top) to the front.
    const QRectF keepClear = design.adjusted(-8, -8, 8, 8);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            if (scatter(c, r, 1) < 0.2)
                continue; // a clearing
            const double size = 46 + scatter(c, r, 2) * 30;
            const QPointF base((c + 0.15 + scatter(c, r, 3) * 0.7) * kTreeStep,
                               (r + 0.2 + scatter(c, r, 4) * 0.6) * kTreeStep + size);
            if (!treeBounds(base, size).intersects(keepClear))
                paintTree(painter, base, size);
        }
    painter->restore();
}

void HabitatScene::spawn(habitat::IDataStore& store) {
    m_manager->spawn(store);
    for (const auto& unit : m_manager->spawned_units()) {
        if (itemFor(*unit))
            continue;
        auto* item = new UnitItem(*unit, m_labels, m_units);
        item->label()->setScale(m_labelScale);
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
