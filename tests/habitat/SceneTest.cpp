// The habitat drawn and running: the loader's gate, the standalone start, clicks through the fitted view,
// draw order, the items following the units, and frames only while something moves and is seen.

#include "HabitatTestSupport.h"
#include "habitat/scene/HabitatScene.h"
#include "habitat/scene/HabitatView.h"
#include "habitat/scene/SceneItems.h"
#include "habitat/store/DataStoreManager.h"
#include "habitat/store/WebDataStore.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace rz;
using rz::test::LogCapture;
using rz::test::ScriptedRandom;
using rz::test::waitUntil;

namespace {

constexpr double kFrame = 1.0 / 60.0;

Json pet(qint64 id, const char* name, int row, int col, const char* stage = "stage1",
         const char* key = "fireChicken") {
    return Json{{"id", id},       {"name", name},   {"key", key},
                {"stage", stage}, {"spawn_x", row}, {"spawn_y", col}};
}

QByteArray message(const Json& pets, const char* type = INIT_PETS_MESSAGE_TYPE) {
    return QByteArray::fromStdString(Json{{"type", type}, {"pets", pets}}.dump());
}

// A view embedded in a stand-in page, fitted into a window whose shape letterboxes the garden.
struct EmbeddedView : ::testing::Test {
    QObject page;
    ScriptedRandom random{{0.5}};
    std::unique_ptr<HabitatView> view;
    int loads = 0;

    void open(QSize size = {800, 600}) {
        HabitatView::Options options;
        options.embedder = &page;
        options.random = &random;
        view = std::make_unique<HabitatView>(options);
        QObject::connect(view.get(), &HabitatView::loaded, [this] { ++loads; });
        view->resize(size);
        view->show();
        ASSERT_TRUE(waitUntil([&] { return loads == 1; }));
    }
    void openWith(const Json& pets) {
        open();
        view->postMessage(message(pets), &page);
        ASSERT_TRUE(waitUntil([&] { return view->hasSpawned(); }));
    }
    HabitatScene& scene() { return *view->habitat(); }
    const std::vector<std::unique_ptr<UnitController>>& units() {
        return scene().unitManager().spawned_units();
    }
    void click(QPointF world) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(world));
    }
    ~EmbeddedView() override { view.reset(); }
};

TEST_F(EmbeddedView, TheGateOpensOnlyForAnInitPetsMessageFromItsOwnPage) {
    LogCapture log;
    open();
    QObject stranger;
    view->postMessage(message(Json::array({pet(1, "小火鸡", 11, 11)}), "zizuzid:other"), &page);
    view->postMessage(message(Json::array({pet(1, "小火鸡", 11, 11)})), &stranger);
    view->postMessage("{\"type\": \"zizuzid:init-pets\"", &page);
    view->postMessage("[]", &page);
    // An accepted message queues the start: once the events posted after these have run, it would have.
    ASSERT_TRUE(test::drainPostedEvents());
    EXPECT_FALSE(view->hasStarted());

    // An empty list opens the gate too: the garden without pets.
    view->postMessage(message(Json::array()), &page);
    ASSERT_TRUE(waitUntil([&] { return view->hasSpawned(); }));
    EXPECT_TRUE(units().empty());
    EXPECT_TRUE(scene().node(QStringLiteral("GeminiMap2")));
    EXPECT_TRUE(log.contains(QStringLiteral("[DataStore] Using WebDataStore (Web mode)")));
    EXPECT_TRUE(log.contains(QStringLiteral("[UnitManager] No pets found in database")));

    // Once started, the loader no longer listens.
    view->postMessage(message(Json::array({pet(1, "小火鸡", 11, 11)})), &page);
    ASSERT_TRUE(test::drainPostedEvents());
    EXPECT_TRUE(units().empty());
    EXPECT_EQ(loads, 1);
}

TEST_F(EmbeddedView, TheLastMessageBeforeTheStartIsShownNormalised) {
    open();
    view->postMessage(message(Json::array({pet(1, "小火鸡", 11, 11)})), &page);
    // Arrives before the queued start: replaces the pets. A pet named by "type" and without a stage is
    // a stage-1 pet of that species.
    Json leaf =
        Json{{"id", 4}, {"name", "叶草精灵"}, {"type", "leafSprite"}, {"spawn_x", 12}, {"spawn_y", 12}};
    view->postMessage(message(Json::array({pet(2, "光羽兽", 10, 11, "stage2", "lumewingBeast"), leaf})),
                      &page);
    ASSERT_TRUE(waitUntil([&] { return view->hasSpawned(); }));
    ASSERT_EQ(units().size(), 2u);
    EXPECT_EQ(units()[0]->display_name(), QStringLiteral("光羽兽"));
    EXPECT_EQ(units()[1]->species_key(), QStringLiteral("leafSprite"));
    EXPECT_EQ(units()[1]->stage(), QStringLiteral("stage1"));
    EXPECT_EQ(scene().itemFor(*units()[1])->label()->text(), QStringLiteral("叶草精灵\n一阶段"));
}

// Pets of one species show one copy of its frames, and leaving the garden lets go of them.
TEST_F(EmbeddedView, PetsOfASpeciesShareTheirFramesUntilTheGardenIsLeft) {
    openWith(
        Json::array({pet(1, "a", 11, 11), pet(2, "b", 13, 13), pet(3, "c", 12, 12, "stage1", "leafSprite")}));
    ASSERT_EQ(units().size(), 3u);
    ASSERT_TRUE(units()[0]->visuals().frames);
    EXPECT_EQ(units()[0]->visuals().frames, units()[1]->visuals().frames);
    EXPECT_NE(units()[0]->visuals().frames, units()[2]->visuals().frames);
    const std::weak_ptr<const SpriteFrames> chick = units()[0]->visuals().frames;
    const std::weak_ptr<const SpriteFrames> leaf = units()[2]->visuals().frames;
    view.reset();
    EXPECT_TRUE(chick.expired());
    EXPECT_TRUE(leaf.expired());
}

TEST(StandaloneView, StartsAtOnceOverItsOwnDatabaseWithTheSamplePets) {
    test::TempDir dir;
    ScriptedRandom random{{0.5}};
    for (int run = 0; run < 2; ++run) {
        LogCapture log;
        HabitatView::Options options;
        options.mode = habitat::DataStoreManager::Mode::Local;
        options.databasePath = dir.file(QStringLiteral("pet.db"));
        options.random = &random;
        HabitatView view(options);
        view.resize(960, 540);
        view.show();
        ASSERT_TRUE(waitUntil([&] { return view.hasSpawned(); }));
        const auto& units = view.habitat()->unitManager().spawned_units();
        ASSERT_EQ(units.size(), 3u);
        EXPECT_EQ(units[0]->display_name(), QStringLiteral("小火鸡"));
        EXPECT_TRUE(units[0]->is_egg());
        EXPECT_EQ(units[2]->species_key(), QStringLiteral("lumewingBeast"));
        EXPECT_EQ(log.contains(QStringLiteral("Pets table already has data, skipping insert")), run == 1);
    }
    EXPECT_FALSE(habitat::DataStoreManager::has_instance());
}

TEST_F(EmbeddedView, ClicksSelectDeselectAndWalkAlongTheShortestPath) {
    openWith(Json::array({pet(1, "小火鸡", 11, 11), pet(2, "叶草精灵", 13, 13, "stage1", "leafSprite")}));
    UnitController& chick = *units()[0];
    UnitController& leaf = *units()[1];

    click(chick.position());
    EXPECT_EQ(scene().unitManager().selected_unit(), &chick);
    EXPECT_TRUE(scene().itemFor(chick)->ring()->isSelected());
    EXPECT_FALSE(scene().itemFor(chick)->ring()->isVisible()); // selection is not drawn
    click(chick.position() + QPointF(30, 0));
    EXPECT_EQ(scene().unitManager().selected_unit(), nullptr);

    // Selected, then sent to a cell: it walks the shortest way and the picture goes along.
    click(chick.position());
    const Cell goal{14, 11};
    const std::vector<Cell> expected = scene().grid().find_path(chick.current_cell(), goal, chick.unit_id());
    ASSERT_EQ(expected.size(), 3u);
    click(GridMapData::cell_to_world(goal));
    EXPECT_TRUE(view->isTicking());
    std::vector<Cell> visited;
    for (int i = 0; i < 60 * 12 && chick.current_cell() != goal; ++i) {
        view->advance(kFrame);
        EXPECT_EQ(scene().itemFor(chick)->pos(), chick.position());
        if (visited.empty() || visited.back() != chick.current_cell())
            visited.push_back(chick.current_cell());
    }
    visited.erase(visited.begin());
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(scene().unitManager().selected_unit(), &chick);

    // Hit circles widened until they overlap: the pet placed later wins.
    chick.click_radius = leaf.click_radius = 400;
    click(chick.position());
    EXPECT_EQ(scene().unitManager().selected_unit(), &leaf);
}

// Scenes built straight on an open grid, to place pets anywhere.
struct OpenGarden : ::testing::Test {
    ScriptedRandom random{{0.5}};
    HabitatScene scene{&random};
    void spawn(const Json& pets) {
        scene.grid().map_data_path.clear();
        scene.build();
        habitat::WebDataStore store([pets]() -> std::optional<Json> { return pets; });
        store.initialize();
        scene.spawn(store);
    }
    // Position in the drawing order, back to front (items with something to draw).
    int stackIndex(const QGraphicsItem* item) {
        const QList<QGraphicsItem*> order =
            scene.items(QRectF(-1e5, -1e5, 2e5, 2e5), Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
        return int(order.indexOf(const_cast<QGraphicsItem*>(item)));
    }
};

TEST_F(OpenGarden, LabelsAreInFrontOfEveryPetAndPropAndPetsAreOrderedByTheirFeet) {
    // (7, 9) stands above the fence's foot, (8, 10) below it; (19, 10) below the stone's.
    spawn(Json::array({pet(1, "前", 8, 10, "stage3", "lumewingBeast"), pet(2, "后", 7, 9, "stage2"),
                       pet(3, "石", 19, 10, "stage1", "leafSprite")}));
    const auto& units = scene.unitManager().spawned_units();
    ASSERT_EQ(units.size(), 3u);
    QGraphicsItem* fence = scene.node(QStringLiteral("MapTopFence"));
    QGraphicsItem* stone = scene.node(QStringLiteral("MapTopShitou"));
    ASSERT_TRUE(fence && stone);
    EXPECT_EQ(fence->parentItem(), scene.node(QStringLiteral("Units")));
    const UnitItem* below = scene.itemFor(*units[0]);
    const UnitItem* behind = scene.itemFor(*units[1]);
    EXPECT_GT(stackIndex(below->sprite()), stackIndex(fence));
    EXPECT_LT(stackIndex(behind->sprite()), stackIndex(fence));
    EXPECT_GT(stackIndex(below->sprite()), stackIndex(behind->sprite()));
    EXPECT_GT(stackIndex(scene.itemFor(*units[2])->sprite()), stackIndex(stone));
    EXPECT_LT(stackIndex(scene.node(QStringLiteral("GeminiMap2"))),
              stackIndex(scene.node(QStringLiteral("Grass"))));

    int frontmost = 0;
    for (QGraphicsItem* prop : {fence, stone})
        frontmost = std::max(frontmost, stackIndex(prop));
    for (const UnitItem* item : scene.unitItems())
        for (QGraphicsItem* part : item->visualRoot()->childItems())
            frontmost = std::max(frontmost, stackIndex(part));
    for (const UnitItem* item : scene.unitItems())
        EXPECT_GT(stackIndex(item->label()), frontmost) << item->label()->text().toStdString();

    // A pet walking down past the fence moves in front of it.
    units[1]->set_selected(true);
    units[1]->command_move_to({9, 9});
    for (int i = 0; i < 60 * 4; ++i)
        scene.step(kFrame);
    EXPECT_EQ(units[1]->current_cell(), (Cell{9, 9}));
    EXPECT_GT(stackIndex(behind->sprite()), stackIndex(fence));
}

// The drawn pet's feet (the mean lowest drawn row of its frames) on the foot line 18 px below its cell's
// centre, and the label's baseline 12 px above its highest drawn row, centred over the picture.
TEST_F(OpenGarden, EveryPetStandsOnTheFootLineWithItsLabelAboveItsHead) {
    Json pets = Json::array();
    const char* species[] = {"fireChicken", "leafSprite", "lumewingBeast"};
    for (int s = 0; s < 3; ++s)
        for (int stage = 1; stage <= 3; ++stage)
            pets.push_back(pet(s * 3 + stage, species[s], 6 + stage * 3, 3 + s * 5,
                               QStringLiteral("stage%1").arg(stage).toUtf8().constData(), species[s]));
    spawn(pets);
    ASSERT_EQ(scene.unitItems().size(), 9u);
    for (const UnitItem* item : scene.unitItems()) {
        const UnitController& unit = item->unit();
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(unit.species_key(), unit.stage()).toStdString());
        const SpriteFrames& frames = *unit.visuals().frames;
        double bottom = 0, top = 1e9;
        int n = 0;
        for (const SpriteAnimation& a : frames.animations)
            for (const SpriteFrame& f : a.frames)
                if (const auto b = f.picture.bounds()) {
                    bottom += b->bottom_y;
                    top = std::min(top, b->top_y);
                    ++n;
                }
        ASSERT_GT(n, 0);
        const QImage shown = item->spriteImage();
        ASSERT_FALSE(shown.isNull());
        const auto toScene = [&](double row) {
            return item->sprite()->mapToScene(QPointF(0, row - shown.height() / 2.0)).y() -
                   unit.position().y();
        };
        // Some species are lifted on purpose.
        const double lift = PetVisualResolver::sprite_position_offset(unit.species_key(), unit.stage()).y();
        EXPECT_NEAR(toScene(bottom / n) - lift, PetVisualResolver::GROUND_OFFSET, 0.01);
        EXPECT_NEAR(item->label()->pos().y() - unit.position().y() + PetVisualResolver::LABEL_GAP,
                    toScene(top), 0.01);
        EXPECT_NEAR(item->label()->pos().x() - unit.position().x(),
                    item->sprite()->mapToScene(QPointF(0, 0)).x() - unit.position().x(), 0.01);
    }
}

TEST_F(OpenGarden, TheSleepEffectShowsWhileAPetSleepsAndNeverOnAnEgg) {
    spawn(Json::array({pet(1, "睡", 10, 10), pet(2, "蛋", 12, 12, "egg")}));
    UnitController& pet = *scene.unitManager().spawned_units()[0];
    UnitController& egg = *scene.unitManager().spawned_units()[1];
    const auto sleeping = [&](UnitController& unit) {
        return scene.itemFor(unit)->sleepEffect()->isVisible();
    };
    EXPECT_FALSE(sleeping(pet));
    pet.enter_state(UnitState::SLEEP);
    egg.enter_state(UnitState::SLEEP);
    const double before = scene.itemFor(pet)->sleepEffect()->clock();
    scene.step(0.25);
    EXPECT_TRUE(sleeping(pet));
    EXPECT_NE(scene.itemFor(pet)->sleepEffect()->clock(), before); // the glyphs rise
    EXPECT_FALSE(sleeping(egg));
    EXPECT_TRUE(scene.itemFor(egg)->egg()->isVisible());
    EXPECT_FALSE(scene.itemFor(egg)->sprite()->isVisible());
    EXPECT_TRUE(scene.animating());
    pet.enter_state(UnitState::IDLE);
    scene.step(kFrame);
    EXPECT_FALSE(sleeping(pet));
    EXPECT_FALSE(scene.animating());
}

// Counts the view's repaints.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(EmbeddedView, FramesRunOnlyWhileSomethingMovesAndIsSeen) {
    openWith(Json::array({pet(1, "蛋一", 11, 11, "egg"), pet(2, "蛋二", 11, 10, "egg")}));
    // Eggs never move: no frames, no wake-up, no repaint.
    ASSERT_TRUE(waitUntil([&] { return !view->isTicking(); }));
    EXPECT_FALSE(view->isWaiting());
    // The counter sees paints: one asked for now also covers whatever the pets' arrival left to draw.
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);
    view->viewport()->update();
    ASSERT_TRUE(waitUntil([&] { return counter.paints > 0; }));
    ASSERT_TRUE(test::drainPostedEvents());
    // A quiet period, long enough for many frames at 60 per second: nothing is drawn in it.
    counter.paints = 0;
    QTest::qWait(500);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_FALSE(view->isTicking());
}

TEST_F(EmbeddedView, AWalkTicksUntilItEndsAndNothingTicksUnseen) {
    openWith(Json::array({pet(1, "小火鸡", 11, 11)}));
    UnitController& chick = *units()[0];
    // Idle: one wake-up for its next decision, no frames.
    EXPECT_FALSE(view->isTicking());
    EXPECT_TRUE(view->isWaiting());

    click(chick.position());
    click(GridMapData::cell_to_world({11, 13}));
    // The walk is under way: frames run while the view is seen (and take it to the end below).
    ASSERT_TRUE(view->isTicking());

    view->hide();
    ASSERT_TRUE(waitUntil([&] { return !view->isTicking(); }));
    EXPECT_FALSE(view->isWaiting());
    const QPointF hiddenAt = chick.position();
    // A quiet period in which a seen walk would have moved on by many frames: unseen, it stays put.
    QTest::qWait(300);
    EXPECT_EQ(chick.position(), hiddenAt);

    view->show();
    ASSERT_TRUE(waitUntil([&] { return view->isTicking(); }));
    view->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return !view->isTicking(); }));
    EXPECT_FALSE(view->isWaiting());
    view->showNormal();

    // It arrives, stays selected and still: frames stop.
    ASSERT_TRUE(waitUntil([&] { return chick.current_cell() == Cell{11, 13} && !view->isTicking(); }, 15000));
    EXPECT_EQ(scene().unitManager().selected_unit(), &chick);
}

} // namespace

namespace {

// The mean difference, per channel, between two lines of a picture.
double lineDifference(const QImage& image, int a, int b) {
    double sum = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, a), q = image.pixel(x, b);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
    return sum / (3.0 * image.width());
}

} // namespace

// A window taller than the design space shows the meadow above and below the garden: the garden fades
// into it, with no line where the picture ends (nor the sliver of ground it may leave uncovered).
TEST_F(OpenGarden, TheGardenFadesIntoTheMeadowAroundItWithoutASeam) {
    spawn(Json::array());
    const HabitatScene::EdgeBlend& blend = scene.edgeBlend();
    ASSERT_FALSE(blend.picture.isEmpty());
    constexpr int margin = 80;
    const QRectF shown(0, -margin, HabitatScene::DESIGN_WIDTH, HabitatScene::DESIGN_HEIGHT + 2 * margin);
    const auto painted = [&](const HabitatScene::EdgeBlend* edges) {
        QImage image(int(shown.width()), int(shown.height()), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.translate(0, margin);
        HabitatScene::paintSurroundings(&painter, shown, edges);
        scene.paintGround(&painter);
        return image;
    };
    const QImage faded = painted(&blend);
    const QImage abrupt = painted(nullptr);
    // The picture's last whole line and the first line beyond it, at each edge (the picture falls a few
    // pixels short of the design space's top and bottom).
    const int bottomIn = int(std::floor(blend.picture.bottom())) - 1 + margin;
    const int bottomOut = int(std::ceil(blend.picture.bottom())) + 1 + margin;
    const int topIn = int(std::ceil(blend.picture.top())) + 1 + margin;
    const int topOut = int(std::floor(blend.picture.top())) - 2 + margin;
    EXPECT_LT(lineDifference(faded, bottomIn, bottomOut), 6.0);
    EXPECT_LT(lineDifference(faded, topIn, topOut), 6.0);
    EXPECT_GT(lineDifference(abrupt, bottomIn, bottomOut), 10.0) << "the case no longer shows a seam";
}
