// The habitat page: loading, the hand-off of the unlocked pets to the scene, the overlay, and leaving.

#include "MainWindowFixture.h"

#include "habitat/scene/HabitatScene.h"
#include "habitat/scene/HabitatView.h"
#include "habitat/scene/SceneItems.h"
#include "habitat/store/DataStoreManager.h"
#include "ui/habitat/HabitatController.h"
#include "ui/habitat/HabitatPage.h"

#include <cmath>

namespace rz::test {

namespace {

// Follows the habitat page from its first load to leaving and returning. The pets are prepared in
// the store before the window opens; showing the page starts a load, and the view with its scene
// exists only after that load. Tests therefore wait with waitForPets before they touch the scene.
// They then read the scene's units and labels directly, or press on the scene as a user would.
// Leaving the page destroys view and scene, so references into them do not outlast a visit.
class HabitatPageTest : public MainWindowFixture {
protected:
    // Starter eggs; pets 3 and 1 unlocked (pet 3 grown), pet 2 still locked.
    void seed() {
        // The starter records must exist before they can be updated. Pet 3 is updated before pet
        // 1, so the scene's id order cannot simply echo the order of these calls. Pet 1 gets no
        // stage and stays an egg.
        env.access->runSync([](DomainContext& ctx) {
            ensureStarterPets(ctx);
            PetPatch grown;
            grown.is_unlocked = true;
            grown.stage = QStringLiteral("stage2");
            grown.level = 12;
            ctx.store.updatePet(3, grown);
            PetPatch unlocked;
            unlocked.is_unlocked = true;
            ctx.store.updatePet(1, unlocked);
        });
    }
    // Null while another page is current.
    HabitatPage* habitatPage() const { return qobject_cast<HabitatPage*>(window->currentPageWidget()); }
    // Page and view are tested first because either can still be null while the load is under way.
    bool waitForPets() {
        return waitFor(
            [&] { return habitatPage() && habitatPage()->view() && habitatPage()->view()->hasSpawned(); });
    }
};

TEST_F(HabitatPageTest, LoadsThenHandsTheUnlockedPetsToTheSceneInIdOrder) {
    seed();
    openWindow();
    window->showPage(QStringLiteral("habitat"));
    HabitatPage* page = habitatPage();
    ASSERT_TRUE(page);
    // These checks come before any wait, while the load has not yet been delivered: the loading
    // text is there and the view is not.
    auto* loading = find<QLabel>(QStringLiteral("habitatLoading"));
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->text(), QStringLiteral("加载中..."));
    EXPECT_FALSE(page->view());

    ASSERT_TRUE(waitForPets());
    HabitatView* view = page->view();
    EXPECT_FALSE(loading->isVisible());
    // One visit makes exactly one load.
    EXPECT_EQ(page->controller().sceneLoads(), 1);
    const auto& units = view->habitat()->unitManager().spawned_units();
    // Fatal, because the lines below index both units.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->unit_id(), QStringLiteral("pet_1"));
    EXPECT_TRUE(units[0]->is_egg());
    EXPECT_EQ(units[1]->unit_id(), QStringLiteral("pet_3"));
    EXPECT_EQ(units[1]->stage(), QStringLiteral("stage2"));
    EXPECT_EQ(units[1]->current_cell(), (Cell{10, 11})); // the lumewing beast's spawn cell
    EXPECT_EQ(view->accessibleName(), QStringLiteral("宠物家园"));
    EXPECT_TRUE(view->accessibleDescription().contains(QStringLiteral("小火鸡（蛋）")));

    // The garden fills the page, borderless; the band lets the pointer through, the chip does not.
    ASSERT_TRUE(waitFor([&] { return view->geometry() == page->rect(); }));
    auto* chip = find(QStringLiteral("habitatTitle"));
    ASSERT_TRUE(chip && chip->isVisible());
    EXPECT_EQ(find<QLabel>(QStringLiteral("habitatHeading"))->text(), QStringLiteral("宠物家园"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("habitatSubtitle"))->text(),
              QStringLiteral("宠物会在家园里随专注进度活动。"));
    // A point near the right edge at the height of the title band, away from the chip. childAt
    // skips widgets that are transparent for the mouse, so it should find the view or a child of
    // it, such as its viewport.
    const QPoint inBand(page->width() - 40, 60);
    EXPECT_TRUE(view->isAncestorOf(page->childAt(inBand)) || page->childAt(inBand) == view);
    const QPoint onChip = chip->geometry().center();
    QWidget* hit = page->childAt(onChip);
    EXPECT_TRUE(hit == chip || chip->isAncestorOf(hit));
}

// Names stay readable where the garden is drawn small: at least 14 px on screen at 1280 × 860, on an
// opaque cream halo, in front of every pet; a garden with a hatched pet needs no hint.
TEST_F(HabitatPageTest, PetNamesAreLargeEnoughOnTheirHaloAndInFrontOfThePets) {
    seed();
    openWindow();
    window->showPage(QStringLiteral("habitat"));
    ASSERT_TRUE(waitForPets());
    HabitatView* view = habitatPage()->view();
    // The size on screen depends on the view's scale, so the view must have reached its final size
    // before anything is measured.
    ASSERT_TRUE(waitFor([&] { return view->geometry() == habitatPage()->rect(); }));
    HabitatScene* scene = view->habitat();
    ASSERT_FALSE(scene->unitItems().empty());
    for (UnitItem* item : scene->unitItems()) {
        const WorldLabelItem* label = item->label();
        // The font size is multiplied by the vertical scale of the label in the scene and of the
        // scene in the view: a font of 28 at a total scale of 0.5 would just reach 14. The small
        // allowance below absorbs rounding.
        const double onScreen =
            UnitVisuals::LABEL_FONT_SIZE * label->sceneTransform().m22() * view->transform().m22();
        EXPECT_GE(onScreen, 14.0 - 1e-9) << label->text().toStdString();
        // Items under different parents are stacked by their topmost ancestors, so those are the z
        // values to compare.
        EXPECT_GT(label->topLevelItem()->zValue(), item->topLevelItem()->zValue());
    }
    // Relative luminance by WCAG; the names' brown on the halo.
    auto luminance = [](const QColor& c) {
        // Turns an sRGB channel from 0 to 1 into linear light, which the weighted sum needs.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const QColor name = scene->unitItems().front()->label()->color();
    // Only an opaque halo lets the contrast be worked out without knowing what lies behind it.
    EXPECT_EQ(WorldLabelItem::HALO.alpha(), 255);
    // The lighter colour belongs on top of the fraction, so the halo must be the lighter one. With
    // a halo luminance of 0.9, the name may have at most about 0.16.
    EXPECT_GE((luminance(WorldLabelItem::HALO) + 0.05) / (luminance(name) + 0.05), 4.5);
    // The hint is absent here, not merely hidden.
    EXPECT_EQ(find(QStringLiteral("habitatEmptyHint")), nullptr);
}

TEST_F(HabitatPageTest, AGardenWithoutAHatchedPetSaysWhatWillComeToIt) {
    env.access->runSync([](DomainContext& ctx) {
        ensureStarterPets(ctx);
        PetPatch unlocked;
        unlocked.is_unlocked = true;
        ctx.store.updatePet(1, unlocked); // still an egg
    });
    openWindow();
    window->showPage(QStringLiteral("habitat"));
    // An egg also counts as spawned, so this wait ends although no pet has hatched.
    ASSERT_TRUE(waitForPets());
    auto* hint = find<QLabel>(QStringLiteral("habitatEmptyHint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("完成番茄后，孵化的宠物会来到这里。"));
    EXPECT_TRUE(habitatPage()->rect().contains(hint->geometry()));
}

TEST_F(HabitatPageTest, LeavingDiscardsTheSceneAndComingBackStartsAfresh) {
    seed();
    openWindow();
    window->showPage(QStringLiteral("habitat"));
    ASSERT_TRUE(waitForPets());
    // QPointers turn null when their objects are deleted, which is how the test sees the scene go.
    QPointer<HabitatView> view = habitatPage()->view();
    QPointer<HabitatScene> scene = view->habitat();
    // Index 1 is pet 3, as units are in id order. The reference dies with the scene and must not
    // be used after the page is left.
    UnitController& beast = *scene->unitManager().spawned_units()[1];
    // The first press selects the beast, the second sends it three cells along from its spawn cell
    // at {10, 11}. It is thus selected and under way when the page is left.
    scene->press(beast.position());
    scene->press(GridMapData::cell_to_world({13, 11}));
    view->advance(0.5);
    ASSERT_TRUE(beast.is_moving());

    window->showPage(QStringLiteral("timer"));
    EXPECT_FALSE(view && view->isTicking()); // stops the moment the page is hidden
    // Deletion may come later than hiding, so it is waited for.
    ASSERT_TRUE(waitFor([&] { return !view && !scene; }));
    EXPECT_FALSE(habitat::DataStoreManager::has_instance());
    EXPECT_TRUE(window->findChildren<HabitatView*>().isEmpty());

    window->showPage(QStringLiteral("habitat"));
    ASSERT_TRUE(waitForPets());
    const auto& units = habitatPage()->view()->habitat()->unitManager().spawned_units();
    ASSERT_EQ(units.size(), 2u);
    // Neither the walk nor the selection carries over: the beast is back on its spawn cell.
    EXPECT_EQ(units[1]->current_cell(), (Cell{10, 11}));
    EXPECT_FALSE(units[1]->selected());
}

} // namespace

} // namespace rz::test
