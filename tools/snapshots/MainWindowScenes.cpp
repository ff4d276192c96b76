// Scenes of the main window: the timer page in each phase and each of its dialogs.

#include "SnapshotEnv.h"

#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "domain/ThoughtInbox.h"
#include "media/RingTone.h"
#include "ui/common/ModalOverlay.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/SidePanel.h"
#include "ui/timer/ThoughtList.h"
#include "ui/timer/TimerController.h"
#include "ui/timer/TimerPage.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdio>
#include <stdexcept>

namespace rz::snapshots {

namespace {

// Draws the main window's timer page and its dialogs, one picture a scene. A scene first writes
// pets and a session into the store, then opens a main window on the same context, brings up the
// wanted state through buttons, the controller or mouse events, waits until it shows, and saves
// the window. The data must be written before the window opens, because the page restores its
// state while loading. The scenes share the environment's clock, which is moved back to write past
// events and then returned to the scene's instant. A missing button, a dialog that stays closed or
// a picture that isn't written throws and ends the scene.
class SilentTone final : public RingTone {
public:
    void play() override {}
};

// runningSession takes these in order and wraps round, so a scene with five thoughts shows five
// different texts and a sixth would repeat the first.
const QStringList sampleThoughts = {QStringLiteral("回复产品组关于周报的邮件"),
                                    QStringLiteral("买猫粮和牛奶"), QStringLiteral("查一下 CMake 预设的写法"),
                                    QStringLiteral("给妈妈打电话"), QStringLiteral("整理桌面上的截图")};

// The starters are ensured first so that the claim has pets to choose from. The experience goes to
// the pet just claimed; when the claim returns none, nothing is applied.
void claimPet(SnapshotEnv& env, qint64 exp = 40) {
    env.access->runSync([exp](DomainContext& ctx) {
        ensureStarterPets(ctx);
        const PetClaimResult claimed = claimRandomPet(ctx);
        if (claimed.pet)
            applyExperience(ctx.store, *claimed.pet, exp);
    });
}

// Starts a 25-minute session `agoMs` before the scene's instant, with `thoughts` jotted during it.
void runningSession(SnapshotEnv& env, qint64 agoMs, int thoughts) {
    // With agoMs 500000 and two thoughts, the session starts 8:20 before now and the thoughts are
    // stored 30 and 60 seconds after the start. Keep 30 s × thoughts below agoMs, or the last ones
    // would be dated after the scene's instant.
    const qint64 now = env.clock.nowMs();
    env.clock.setMs(now - agoMs);
    env.access->runSync([](DomainContext& ctx) { startFocusSession(ctx, 25); });
    for (int i = 0; i < thoughts; ++i) {
        env.clock.advanceMs(30000);
        const QString text = sampleThoughts.at(i % sampleThoughts.size());
        env.access->runSync([text](DomainContext& ctx) { addInboxItem(ctx, text); });
    }
    // Back to the scene's instant before the window opens; otherwise the page would count from the
    // last thought and show too little elapsed time.
    env.clock.setMs(now);
}

// The page pointer is taken from the window, so use it only while this struct is alive.
struct Opened {
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<SilentTone> tone;
    TimerPage* page = nullptr;
};

Opened openMain(SnapshotEnv& env) {
    Opened o;
    o.tone = std::make_unique<SilentTone>();
    o.window = std::make_unique<MainWindow>(*env.context);
    o.window->setRingTone(o.tone.get());
    o.window->resize(env.size());
    o.window->show();
    o.page = o.window->timerPage();
    // The null test comes first, so the condition polled by waitUntil can use the page freely. A
    // picture taken while the controller is still restoring could show the wrong phase.
    if (!o.page || !SnapshotEnv::waitUntil([&] { return !o.page->controller().isRestoring(); }))
        throw std::runtime_error("the timer page did not load");
    SnapshotEnv::settle();
    return o;
}

// Looks the button up by object name, at any depth below the window. QPushButton::click does
// nothing on a disabled button, so such a case comes to light only in the wait that follows.
void click(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button)
        throw std::runtime_error(std::string("no button ") + name);
    button->click();
}

void waitForDialog(QWidget* window, const char* name) {
    // The overlay is looked up anew at each poll because it may be created only after the click.
    // Being found isn't enough: it must also be visible.
    if (!SnapshotEnv::waitUntil([&] {
            auto* o = window->findChild<ModalOverlay*>(QString::fromLatin1(name));
            return o && o->isVisible();
        }))
        throw std::runtime_error(std::string("dialog did not open: ") + name);
    SnapshotEnv::settle(500);
}

// An empty path from env.save means that the picture wasn't written. On success the path goes to
// standard output, one a line.
void save(SnapshotEnv& env, const Opened& o, const QString& name) {
    const QString path = env.save(o.window.get(), name);
    if (path.isEmpty())
        throw std::runtime_error("could not write " + name.toStdString());
    std::printf("%s\n", qPrintable(path));
}

// An overtime of 2:24 is a whole number of blink and bounce periods: the time is shown bright, at rest.
constexpr qint64 overdueAgoMs = 25 * 60000 + 144000;

// The constructor takes the scene table while the program's globals are set up; the lambdas run
// later. Nothing else can refer to this object, so its object file must be linked in directly, as
// a linker may drop it from a static library. The name is written twice in an entry, once for the
// table and once for the picture: keep both the same.
const SceneRegistration registration{{
    {QStringLiteral("timer-idle-unclaimed"),
     [](SnapshotEnv& env) {
         // No pet is claimed before opening, which is the only difference from the next scene.
         auto o = openMain(env);
         save(env, o, QStringLiteral("timer-idle-unclaimed"));
     }},
    {QStringLiteral("timer-idle-claimed"),
     [](SnapshotEnv& env) {
         claimPet(env);
         auto o = openMain(env);
         save(env, o, QStringLiteral("timer-idle-claimed"));
     }},
    {QStringLiteral("timer-running"),
     [](SnapshotEnv& env) {
         claimPet(env);
         // 500000 ms is 8:20 of the 25 minutes, so 16:40 remain.
         runningSession(env, 500000, 2);
         auto o = openMain(env);
         save(env, o, QStringLiteral("timer-running"));
     }},
    {QStringLiteral("timer-overdue"),
     [](SnapshotEnv& env) {
         claimPet(env);
         runningSession(env, overdueAgoMs, 3);
         auto o = openMain(env);
         save(env, o, QStringLiteral("timer-overdue"));
     }},
    {QStringLiteral("dialog-interruption"),
     [](SnapshotEnv& env) {
         claimPet(env);
         runningSession(env, 500000, 1);
         auto o = openMain(env);
         click(o.window.get(), "internalInterruption");
         waitForDialog(o.window.get(), "interruptionDialog");
         save(env, o, QStringLiteral("dialog-interruption"));
     }},
    {QStringLiteral("dialog-reward-full"),
     [](SnapshotEnv& env) {
         claimPet(env, 70);
         runningSession(env, overdueAgoMs, 2);
         auto o = openMain(env);
         click(o.window.get(), "completeTask");
         waitForDialog(o.window.get(), "rewardDialog");
         save(env, o, QStringLiteral("dialog-reward-full"));
     }},
    {QStringLiteral("dialog-reward-early"),
     [](SnapshotEnv& env) {
         claimPet(env, 70);
         // Twelve of the 25 minutes: finishing here still opens the reward dialog, unlike the four
         // minutes of timer-short-finish.
         runningSession(env, 12 * 60000, 0);
         auto o = openMain(env);
         click(o.window.get(), "finishEarly");
         waitForDialog(o.window.get(), "rewardDialog");
         save(env, o, QStringLiteral("dialog-reward-early"));
     }},
    {QStringLiteral("timer-short-finish"),
     [](SnapshotEnv& env) {
         claimPet(env);
         // Four minutes in, the same button brings a note on the page instead of a dialog, so this
         // scene waits for the label and not for an overlay.
         runningSession(env, 4 * 60000, 0);
         auto o = openMain(env);
         click(o.window.get(), "finishEarly");
         if (!SnapshotEnv::waitUntil([&] {
                 auto* note = o.window->findChild<QLabel*>(QStringLiteral("timerFinishNote"));
                 return note && note->isVisible();
             }))
             throw std::runtime_error("the short-finish note did not show");
         SnapshotEnv::settle();
         save(env, o, QStringLiteral("timer-short-finish"));
     }},
    {QStringLiteral("dialog-thought-drag"),
     [](SnapshotEnv& env) {
         claimPet(env);
         runningSession(env, 500000, 5);
         auto o = openMain(env);
         click(o.window.get(), "showMoreThoughts");
         waitForDialog(o.window.get(), "thoughtListDialog");
         // Rows 0 and 2 are used below; asking for four leaves a row under the insertion line.
         auto* list = o.window->findChild<ThoughtList*>(QStringLiteral("thoughtListAll"));
         if (!list || list->rows().size() < 4)
             throw std::runtime_error("the thought list has too few rows");
         // The first row held and carried over the third: the line shows below the third.
         ThoughtRow* from = list->rows()[0];
         ThoughtRow* onto = list->rows()[2];
         const QPoint start(30, from->height() / 2);
         // Both points go through global coordinates, since the two rows have different origins.
         const QPointF target = onto->mapToGlobal(QPointF(onto->width() / 2.0, onto->height() / 2.0));
         QMouseEvent press(QEvent::MouseButtonPress, start, from->mapToGlobal(QPointF(start)), Qt::LeftButton,
                           Qt::LeftButton, {});
         QApplication::sendEvent(from, &press);
         // The first move goes 12 pixels down, more than Qt's default start-drag distance of 10,
         // and the second goes on to the third row. Both are sent to the first row, as Qt itself
         // does while a button is held, so the positions are mapped back into that row.
         for (const QPointF at : {from->mapToGlobal(QPointF(start) + QPointF(0, 12)), target}) {
             QMouseEvent move(QEvent::MouseMove, from->mapFromGlobal(at), at, Qt::NoButton, Qt::LeftButton,
                              {});
             QApplication::sendEvent(from, &move);
         }
         // No release is sent: the picture has to show the row still being carried.
         SnapshotEnv::settle();
         save(env, o, QStringLiteral("dialog-thought-drag"));
     }},
    {QStringLiteral("dialog-thought-list"),
     [](SnapshotEnv& env) {
         claimPet(env);
         runningSession(env, 500000, 5);
         auto o = openMain(env);
         click(o.window.get(), "showMoreThoughts");
         waitForDialog(o.window.get(), "thoughtListDialog");
         save(env, o, QStringLiteral("dialog-thought-list"));
     }},
    {QStringLiteral("dialog-pet-selection"),
     [](SnapshotEnv& env) {
         claimPet(env);
         // Three owned pets at different growth, so the grid shows a full row.
         env.access->runSync([](DomainContext& ctx) {
             // The pet claimed above is skipped and keeps its 40 experience. The others get 150
             // times their id, for example 300 for id 2 and 450 for id 3, so their growth differs.
             for (const PetRecord& pet : listAllPets(ctx)) {
                 if (!pet.is_unlocked) {
                     PetPatch unlock;
                     unlock.is_unlocked = true;
                     ctx.store.updatePet(pet.id, unlock);
                     applyExperience(ctx.store, pet, pet.id * 150);
                 }
             }
         });
         auto o = openMain(env);
         // The picture's click is made on the controller, without a mouse event. With owned pets
         // it opens the selection; in dialog-new-egg, where none is claimed, the same call opens
         // the egg dialog.
         o.page->controller().clickPicture();
         waitForDialog(o.window.get(), "petSelectionDialog");
         save(env, o, QStringLiteral("dialog-pet-selection"));
     }},
    {QStringLiteral("dialog-new-egg"),
     [](SnapshotEnv& env) {
         auto o = openMain(env);
         o.page->controller().clickPicture();
         waitForDialog(o.window.get(), "newEggDialog");
         save(env, o, QStringLiteral("dialog-new-egg"));
     }},
}};

} // namespace

} // namespace rz::snapshots
