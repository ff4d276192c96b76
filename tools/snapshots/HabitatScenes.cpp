// Scenes of the habitat: the page with the starters, with eggs only, with grown pets and one asleep, with a
// pet walking to a clicked cell, and the standalone program with its developer overlay.

#include "SnapshotEnv.h"

#include "core/AppPaths.h"
#include "domain/PetGrowth.h"
#include "habitat/scene/HabitatScene.h"
#include "habitat/scene/HabitatView.h"
#include "habitat/scene/SceneItems.h"
#include "media/RingTone.h"
#include "ui/habitat/HabitatPage.h"
#include "ui/shell/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace rz::snapshots {

namespace {

class SilentTone final : public RingTone {
public:
    void play() override {}
};

struct PetLook {
    qint64 id;
    const char* stage;
    qint64 level;
};

// The three starters (fire chicken, leaf sprite, lumewing beast), unlocked, at the given stages.
void seedPets(SnapshotEnv& env, std::vector<PetLook> looks) {
    env.access->runSync([looks](DomainContext& ctx) {
        ensureStarterPets(ctx);
        for (const PetLook& look : looks) {
            PetPatch patch;
            patch.is_unlocked = true;
            patch.stage = QString::fromLatin1(look.stage);
            patch.level = look.level;
            ctx.store.updatePet(look.id, patch);
        }
    });
}

struct OpenHabitat {
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<SilentTone> tone;
    HabitatView* view = nullptr;
    HabitatScene& scene() const { return *view->habitat(); }
    UnitController& unit(size_t i) const { return *scene().unitManager().spawned_units().at(i); }
};

OpenHabitat openHabitat(SnapshotEnv& env) {
    OpenHabitat o;
    o.tone = std::make_unique<SilentTone>();
    o.window = std::make_unique<MainWindow>(*env.context);
    o.window->setRingTone(o.tone.get());
    o.window->resize(env.size());
    o.window->show();
    o.window->showPage(QStringLiteral("habitat"));
    auto* page = qobject_cast<HabitatPage*>(o.window->currentPageWidget());
    if (!page || !SnapshotEnv::waitUntil([&] { return page->view() && page->view()->hasSpawned(); }))
        throw std::runtime_error("the habitat did not start");
    o.view = page->view();
    SnapshotEnv::settle(100);
    return o;
}

// Plays the garden forward by `seconds` in frames, without waiting for the clock.
void play(HabitatView* view, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60)
        view->advance(1.0 / 60);
}

// A left press at a world position, as the view hands it to the scene.
void click(HabitatView* view, QPointF world) {
    view->habitat()->press(world);
}

void starters(SnapshotEnv& env) {
    seedPets(env, {{1, "stage1", 3}, {2, "stage1", 2}, {3, "stage1", 4}});
    OpenHabitat o = openHabitat(env);
    play(o.view, 0.4);
    env.save(o.window.get(), QStringLiteral("habitat-starters"));
}

void eggs(SnapshotEnv& env) {
    seedPets(env, {{1, "egg", 0}, {2, "egg", 0}, {3, "egg", 0}});
    OpenHabitat o = openHabitat(env);
    env.save(o.window.get(), QStringLiteral("habitat-eggs"));
}

void grown(SnapshotEnv& env) {
    seedPets(env, {{1, "stage3", 24}, {2, "stage2", 14}, {3, "stage3", 22}});
    OpenHabitat o = openHabitat(env);
    o.unit(1).enter_state(UnitState::SLEEP);
    play(o.view, 0.7);
    env.save(o.window.get(), QStringLiteral("habitat-grown-sleeping"));
}

void walking(SnapshotEnv& env) {
    seedPets(env, {{1, "stage2", 12}, {2, "stage1", 3}, {3, "egg", 0}});
    OpenHabitat o = openHabitat(env);
    click(o.view, o.unit(0).position());
    click(o.view, GridMapData::cell_to_world({14, 14}));
    play(o.view, 2.0);
    env.save(o.window.get(), QStringLiteral("habitat-walking"));
}

// The standalone program at the full design size, its own database in the scene's temporary folder.
void standalone(SnapshotEnv& env) {
    if (env.size() != QSize(1280, 860))
        return; // one size only: the design space itself
    HabitatView::Options options;
    options.mode = habitat::DataStoreManager::Mode::Local;
    options.databasePath = QDir(env.dir.path()).filePath(QStringLiteral("pet.db"));
    options.random = &env.random;
    HabitatView view(options);
    view.resize(1920, 1080);
    view.show();
    if (!SnapshotEnv::waitUntil([&] { return view.hasSpawned(); }))
        throw std::runtime_error("the standalone habitat did not start");
    view.setTestNodeVisible(true);
    play(&view, 0.4);
    SnapshotEnv::settle(100);
    const QString written = env.save(&view, QStringLiteral("habitat-standalone"));
    if (written.isEmpty())
        throw std::runtime_error("cannot write the standalone picture");
    const QString named =
        QFileInfo(written).dir().filePath(QStringLiteral("habitat-standalone-1920x1080.png"));
    QFile::remove(named);
    QFile::rename(written, named);
}

const SceneRegistration registration{{
    {QStringLiteral("habitat-starters"), starters},
    {QStringLiteral("habitat-eggs"), eggs},
    {QStringLiteral("habitat-grown-sleeping"), grown},
    {QStringLiteral("habitat-walking"), walking},
    {QStringLiteral("habitat-standalone"), standalone},
}};

} // namespace

} // namespace rz::snapshots
