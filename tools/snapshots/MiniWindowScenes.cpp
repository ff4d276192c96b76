// Scenes of the mini timer window: each status of its title bar and the interruption form.

#include "SnapshotEnv.h"

#include "domain/FocusSessions.h"
#include "domain/ThoughtInbox.h"
#include "media/RingTone.h"
#include "ui/mini/MiniTimerController.h"
#include "ui/mini/MiniTimerWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace rz::snapshots {

namespace {

// Draws the mini timer window in its different states. A scene may first store a session dated in
// the past, then hands its name and an optional last step to a common routine, which opens the
// window, waits for activation and loading, runs the step and saves the picture. The step runs
// after loading, because it presses buttons and fills fields of the live window. It must do its
// own settling, as the picture is taken right after it.
class QuietTone final : public RingTone {
public:
    void play() override {}
};

// A session started `agoMs` before the scene's instant, with `thoughts` jotted during it.
void startedAgo(SnapshotEnv& env, qint64 agoMs, int thoughts) {
    // The clock is moved back for the start, goes on 30 seconds before storing a thought, and
    // returns to this value at the end, so the elapsed time drawn is agoMs whatever the number of
    // thoughts.
    const qint64 now = env.clock.nowMs();
    env.clock.setMs(now - agoMs);
    env.access->runSync([](DomainContext& ctx) { startFocusSession(ctx, 25); });
    const QStringList texts = {QStringLiteral("回复周报邮件"), QStringLiteral("买猫粮"),
                               QStringLiteral("给妈妈打电话")};
    for (int i = 0; i < thoughts; ++i) {
        env.clock.advanceMs(30000);
        env.access->runSync(
            [text = texts.at(i % texts.size())](DomainContext& ctx) { addInboxItem(ctx, text); });
    }
    env.clock.setMs(now);
}

// The window is 320 × 240 whatever the scene size, so each state is drawn once.
void render(SnapshotEnv& env, const QString& name, const std::function<void(MiniTimerWindow&)>& prepare,
            bool waitForLoad = true) {
    // At another size the scene ends without a window or a picture, though a session stored before
    // the call stays in that run's store.
    if (env.size() != QSize(1280, 860))
        return;
    // Declared before the window, which is given its address: locals are destroyed in reverse
    // order, so the tone outlives the window.
    QuietTone tone;
    MiniTimerWindow window(*env.context, &tone);
    window.setFixedSize(320, 240);
    window.show();
    // Activation arrives a moment after showing and moves the focus: wait for it, so every run draws alike.
    SnapshotEnv::waitUntil([&] { return window.isActiveWindow(); });
    // mini-restoring passes false and is drawn without waiting for the model, as a wait would end
    // the very state it shows.
    if (waitForLoad) {
        if (!SnapshotEnv::waitUntil([&] { return !window.controller().model().isRestoring(); }))
            throw std::runtime_error("the mini window did not load");
        SnapshotEnv::settle(200);
    }
    // Scenes without a last step pass {}, an empty std::function; calling that would throw.
    if (prepare)
        prepare(window);
    env.save(&window, name);
}

void press(QWidget& window, const char* name) {
    auto* b = window.findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b)
        throw std::runtime_error(std::string("no button ") + name);
    b->click();
    SnapshotEnv::settle(150);
}

const SceneRegistration registration{{
    {QStringLiteral("mini-restoring"),
     [](SnapshotEnv& env) { render(env, QStringLiteral("mini-restoring"), {}, false); }},
    {QStringLiteral("mini-ready"), [](SnapshotEnv& env) { render(env, QStringLiteral("mini-ready"), {}); }},
    {QStringLiteral("mini-running"),
     [](SnapshotEnv& env) {
         // 432000 ms, so 7:12 have passed and 17:48 remain.
         startedAgo(env, 7 * 60000 + 12000, 1);
         render(env, QStringLiteral("mini-running"), [](MiniTimerWindow& w) {
             // The text is only placed in the field and not submitted, so it shows as being typed,
             // beside the one thought already stored.
             w.findChild<QLineEdit*>(QStringLiteral("miniThought"))
                 ->setText(QStringLiteral("查一下 CMake 预设"));
         });
     }},
    {QStringLiteral("mini-overdue"),
     [](SnapshotEnv& env) {
         // 27:05 after the start of a 25-minute session, which is 2:05 over.
         startedAgo(env, 27 * 60000 + 5000, 3);
         render(env, QStringLiteral("mini-overdue"), {});
     }},
    {QStringLiteral("mini-short-finish"),
     [](SnapshotEnv& env) {
         startedAgo(env, 4 * 60000, 0);
         render(env, QStringLiteral("mini-short-finish"), [](MiniTimerWindow& w) {
             press(w, "miniFinishEarly");
             // The note appears some time after the click, so it is polled for and then given a
             // moment to settle.
             SnapshotEnv::waitUntil([&] {
                 auto* note = w.findChild<QLabel*>(QStringLiteral("miniFinishNote"));
                 return note && note->isVisible();
             });
             SnapshotEnv::settle(150);
         });
     }},
    {QStringLiteral("mini-interrupt"),
     [](SnapshotEnv& env) {
         startedAgo(env, 12 * 60000, 0);
         render(env, QStringLiteral("mini-interrupt"), [](MiniTimerWindow& w) {
             press(w, "miniExternal");
             // The field is looked up after press has settled, when the interruption form is open.
             w.findChild<QLineEdit*>(QStringLiteral("miniNote"))->setText(QStringLiteral("同事来问接口的事"));
         });
     }},
}};

} // namespace

} // namespace rz::snapshots
