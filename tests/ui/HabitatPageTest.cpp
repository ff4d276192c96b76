// The habitat page: loading, the hand-off of the unlocked pets to the scene, the overlay, and leaving.

#include "MainWindowFixture.h"

#include "habitat/DataStoreManager.h"
#include "habitat/scene/HabitatScene.h"
#include "habitat/scene/HabitatView.h"
#include "ui/habitat/HabitatController.h"
#include "ui/habitat/HabitatPage.h"

namespace rz::test {

namespace {

class HabitatPageTest : public MainWindowFixture {
protected:
    // Starter eggs; pets 3 and 1 unlocked (pet 3 grown), pet 2 still locked.
    void seed() {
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
    HabitatPage* habitatPage() const { return qobject_cast<HabitatPage*>(window->currentPageWidget()); }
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
    auto* loading = find<QLabel>(QStringLiteral("habitatLoading"));
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->text(), QStringLiteral("加载中..."));
    EXPECT_FALSE(page->view());

    ASSERT_TRUE(waitForPets());
    HabitatView* view = page->view();
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(page->controller().sceneLoads(), 1);
    const auto& units = view->habitat()->unitManager().spawned_units();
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
    const QPoint inBand(page->width() - 40, 60);
    EXPECT_TRUE(view->isAncestorOf(page->childAt(inBand)) || page->childAt(inBand) == view);
    const QPoint onChip = chip->geometry().center();
    QWidget* hit = page->childAt(onChip);
    EXPECT_TRUE(hit == chip || chip->isAncestorOf(hit));
}

TEST_F(HabitatPageTest, LeavingDiscardsTheSceneAndComingBackStartsAfresh) {
    seed();
    openWindow();
    window->showPage(QStringLiteral("habitat"));
    ASSERT_TRUE(waitForPets());
    QPointer<HabitatView> view = habitatPage()->view();
    QPointer<HabitatScene> scene = view->habitat();
    UnitController& beast = *scene->unitManager().spawned_units()[1];
    scene->press(beast.position());
    scene->press(GridMapData::cell_to_world({13, 11}));
    view->advance(0.5);
    ASSERT_TRUE(beast.is_moving());

    window->showPage(QStringLiteral("timer"));
    EXPECT_FALSE(view && view->isTicking()); // stops the moment the page is hidden
    ASSERT_TRUE(waitFor([&] { return !view && !scene; }));
    EXPECT_FALSE(DataStoreManager::has_instance());
    EXPECT_TRUE(window->findChildren<HabitatView*>().isEmpty());

    window->showPage(QStringLiteral("habitat"));
    ASSERT_TRUE(waitForPets());
    const auto& units = habitatPage()->view()->habitat()->unitManager().spawned_units();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1]->current_cell(), (Cell{10, 11}));
    EXPECT_FALSE(units[1]->selected());
}

} // namespace

} // namespace rz::test
