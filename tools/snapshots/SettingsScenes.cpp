// Scenes of the settings page: the page, the duration dialog, the about card in each update status and
// the update dialog.

#include "SnapshotEnv.h"

#include "media/RingTone.h"
#include "ui/common/ModalOverlay.h"
#include "ui/settings/DurationDialog.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/MainWindow.h"
#include "updates/UpdateFlow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>
#include <stdexcept>

namespace rz::snapshots {

namespace {

// Stands in for the window's ring tone and does nothing on play, so rendering a scene makes no
// sound.
class SilentTone final : public RingTone {
public:
    void play() override {}
};

// An updater that answers when the scene says so.
class ScriptedUpdater final : public Updater {
public:
    bool supported() const override { return true; }
    // Only stores the callback and returns, so the flow stays in its checking state until a scene
    // calls it. A further check before that replaces the stored callback.
    void checkForUpdate(CheckDone done) override { check = std::move(done); }
    // Ignores the release and downloads nothing: the scene plays the download itself by calling
    // `events`, and ends it by calling `install`.
    void downloadAndInstall(const ReleaseInfo&, EventSink onEvent, InstallDone done) override {
        events = std::move(onEvent);
        install = std::move(done);
    }
    std::optional<QString> restart() override { return std::nullopt; }

    static ReleaseInfo release() {
        ReleaseInfo r;
        r.currentVersion = QStringLiteral("0.1.64");
        r.version = QStringLiteral("0.2.0");
        r.notes =
            QStringLiteral("新增宠物家园的夜晚场景；修复小窗在多显示器上的位置问题；番茄结束提醒更柔和。");
        r.url = QUrl(QStringLiteral("https://example.invalid/rororoz-0.2.0.tar.gz"));
        return r;
    }

    // Each is empty until the flow calls the matching method, so testing one tells whether that
    // request was made. Scenes take `check` out with std::exchange, which leaves it empty before
    // the answer runs; a check started later is then told apart from the one already answered.
    CheckDone check;
    EventSink events;
    InstallDone install;
};

// Member order matters: the window holds a pointer to `tone`, and members are destroyed in reverse
// order, so the window goes first while the tone still exists.
struct Opened {
    SilentTone tone;
    std::unique_ptr<MainWindow> window;
};

// Puts the updater into the context before the window is built from it. The context gets a plain
// pointer, so the caller's updater has to outlive the returned window; null opens the page with no
// updater. Throws when the page does not appear, which main counts as a failed scene.
std::unique_ptr<Opened> openSettings(SnapshotEnv& env, Updater* updater) {
    env.context->updater = updater;
    auto o = std::make_unique<Opened>();
    o->window = std::make_unique<MainWindow>(*env.context);
    o->window->setRingTone(&o->tone);
    o->window->resize(env.size());
    o->window->show();
    o->window->showPage(QStringLiteral("settings"));
    if (!SnapshotEnv::waitUntil([&] { return qobject_cast<SettingsPage*>(o->window->currentPageWidget()); }))
        throw std::runtime_error("the settings page did not open");
    SnapshotEnv::settle();
    return o;
}

// Picks the first visible button of that object name, since hidden widgets may carry the same one.
// Throws instead of returning null, so callers can click the result directly.
QAbstractButton* button(QWidget* window, const char* name) {
    for (auto* b : window->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
        if (b->isVisible())
            return b;
    throw std::runtime_error(std::string("no button ") + name);
}

// Existing is not enough, the overlay has to be visible too. The extra 300 ms of events lets it
// come to rest before a picture or a click.
void waitForDialog(QWidget* window, const char* name) {
    if (!SnapshotEnv::waitUntil([&] {
            auto* o = window->findChild<ModalOverlay*>(QString::fromLatin1(name));
            return o && o->isVisible();
        }))
        throw std::runtime_error(std::string("dialog did not open: ") + name);
    SnapshotEnv::settle(300);
}

void scrollToBottom(QWidget* window) {
    auto* area = window->findChild<QScrollArea*>(QStringLiteral("pageArea"));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    SnapshotEnv::settle(100);
}

// Turns the empty path that a failed write returns into an exception, so the scene stops and main
// exits with 1.
void save(SnapshotEnv& env, QWidget* window, const QString& name) {
    const QString path = env.save(window, name);
    if (path.isEmpty())
        throw std::runtime_error("could not write " + name.toStdString());
    std::printf("%s\n", qPrintable(path));
}

void openDuration(Opened& o) {
    button(o.window.get(), "durationRow")->click();
    waitForDialog(o.window.get(), "durationDialog");
}

// The about card after the flow reached `status`, with the dialog set aside so the card shows.
void aboutScene(SnapshotEnv& env, const QString& status) {
    // Declared before the window so that it is destroyed after it.
    ScriptedUpdater updater;
    // The "unsupported" status comes from having no updater at all, as ScriptedUpdater's
    // supported() returns true.
    auto o = openSettings(env, status == QLatin1String("unsupported") ? nullptr : &updater);
    UpdateFlow& flow = o->window->updateFlow();
    // Answered with neither a release nor an error, so no request is pending when the manual check
    // below stores its own callback. Without an updater `check` stays empty and this is skipped.
    if (updater.check) // the start-up check
        std::exchange(updater.check, nullptr)(std::nullopt, std::nullopt);
    // "idle" stops after the start-up check. "checking" matches none of the branches below, so its
    // manual check stays unanswered while the picture is taken.
    if (status != QLatin1String("idle")) {
        flow.checkForUpdates(QStringLiteral("manual"));
        if (status == QLatin1String("available") || status == QLatin1String("installing")) {
            std::exchange(updater.check, nullptr)(ScriptedUpdater::release(), std::nullopt);
            flow.closeDialog();
        } else if (status == QLatin1String("up-to-date")) {
            std::exchange(updater.check, nullptr)(std::nullopt, std::nullopt);
        } else if (status == QLatin1String("error")) {
            std::exchange(updater.check, nullptr)(
                std::nullopt, UpdateError{UpdateError::Kind::Network, QStringLiteral("timeout")});
        }
        // Installing continues from the available state by clicking the card's own button. The
        // updater merely stores the callbacks, so the install is still running when the picture is
        // taken.
        if (status == QLatin1String("installing"))
            button(o->window.get(), "installUpdate")->click();
    }
    SnapshotEnv::settle(200);
    scrollToBottom(o->window.get());
    save(env, o->window.get(), QStringLiteral("settings-about-") + status);
    o.reset();
}

// The update dialog after a found release: as found, installing at 42 %, or after a failed install.
void updateDialogScene(SnapshotEnv& env, const QString& state) {
    ScriptedUpdater updater;
    auto o = openSettings(env, &updater);
    // Unlike the about scenes, this one needs the start-up check: its answer carries the release,
    // and the dialog is then expected to open without a click.
    if (!updater.check)
        throw std::runtime_error("no start-up check");
    std::exchange(updater.check, nullptr)(ScriptedUpdater::release(), std::nullopt);
    waitForDialog(o->window.get(), "updateDialog");
    if (state != QLatin1String("available")) {
        button(o->window.get(), "updateNow")->click();
        // The total comes with Started and the received amount with Progress: 10,080,000 /
        // 24,000,000 = 0.42, the 42 % in the picture.
        updater.events({DownloadEvent::Kind::Started, 24'000'000, 0});
        updater.events({DownloadEvent::Kind::Progress, std::nullopt, 10'080'000});
        if (state == QLatin1String("failed"))
            updater.install(UpdateError{UpdateError::Kind::Network, QStringLiteral("connection reset")});
    }
    SnapshotEnv::settle(200);
    save(env, o->window.get(), QStringLiteral("update-dialog-") + state);
    // Ends the install still pending in the "installing" state before the window goes. In
    // "available" `install` was never set; in "failed" it was already answered but is still
    // stored, hence the test on the state.
    if (updater.install && state != QLatin1String("failed"))
        updater.install(UpdateError{UpdateError::Kind::Other, QStringLiteral("scene over")});
    o.reset();
}

// Built during static initialisation, which adds these scenes to the shared list before main reads
// it. Each run gets a new environment per scene and window size, so the scenes that loop over
// several states share one environment among them.
const SceneRegistration registration{{
    {QStringLiteral("settings-default"),
     [](SnapshotEnv& env) {
         auto o = openSettings(env, nullptr);
         save(env, o->window.get(), QStringLiteral("settings-default"));
     }},
    {QStringLiteral("dialog-duration-25"),
     [](SnapshotEnv& env) {
         auto o = openSettings(env, nullptr);
         openDuration(*o);
         save(env, o->window.get(), QStringLiteral("dialog-duration-25"));
     }},
    {QStringLiteral("dialog-duration-45"),
     [](SnapshotEnv& env) {
         auto o = openSettings(env, nullptr);
         openDuration(*o);
         // Types the value as a user would: with everything selected, the first digit replaces the
         // old text and the second is appended, giving 45.
         auto* field = o->window->findChild<QLineEdit*>(QStringLiteral("durationField"));
         field->selectAll();
         for (const char key : {'4', '5'}) {
             // Key codes for digits are consecutive, so '4' gives Qt::Key_0 + 4, which is
             // Qt::Key_4. sendEvent delivers at once and does not take ownership, so the event can
             // live on the stack.
             QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (key - '0'), Qt::NoModifier,
                             QString(QLatin1Char(key)));
             QCoreApplication::sendEvent(field, &press);
         }
         SnapshotEnv::settle(100);
         save(env, o->window.get(), QStringLiteral("dialog-duration-45"));
     }},
    {QStringLiteral("settings-about"),
     [](SnapshotEnv& env) {
         for (const char* status :
              {"idle", "checking", "available", "up-to-date", "error", "unsupported", "installing"})
             aboutScene(env, QString::fromLatin1(status));
     }},
    {QStringLiteral("update-dialog"),
     [](SnapshotEnv& env) {
         for (const char* state : {"available", "installing", "failed"})
             updateDialogScene(env, QString::fromLatin1(state));
     }},
}};

} // namespace

} // namespace rz::snapshots
