#pragma once

#include "SnapshotEnv.h"

#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "domain/RingTone.h"
#include "domain/ThoughtInbox.h"
#include "ui/common/ModalOverlay.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/RingBlock.h"
#include "ui/timer/TimerController.h"
#include "ui/timer/TimerPage.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace rz::test {

class CountingTone final : public RingTone {
public:
    void play() override { ++plays; }
    int plays = 0;
};

// A main window over a fresh database with a clock that moves only when told to.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture() : env(QString(), QSize(1280, 860)) {}
    ~MainWindowFixture() override { window.reset(); }

    void openWindow() {
        window = std::make_unique<MainWindow>(*env.context);
        window->setRingTone(&tone);
        window->resize(1280, 860);
        window->show();
        window->activateWindow();
        waitForTimerPage();
    }
    void waitForTimerPage() {
        ASSERT_TRUE(page()) << "the timer page is not shown";
        ASSERT_TRUE(snapshots::SnapshotEnv::waitUntil([&] { return !controller().isRestoring(); }));
    }
    TimerPage* page() const { return window->timerPage(); }
    TimerController& controller() const { return page()->controller(); }

    // A widget by object name; a shown one wins over one that is closed and waiting to be deleted.
    template <class T = QWidget> T* find(const QString& name) const {
        T* hidden = nullptr;
        for (T* w : window->findChildren<T*>(name)) {
            if (w->isVisible())
                return w;
            hidden = hidden ? hidden : w;
        }
        return hidden;
    }
    // A control by its name for assistive technology.
    QWidget* byAccessibleName(const QString& name) const {
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->accessibleName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    void click(const QString& objectName) {
        auto* button = find<QAbstractButton>(objectName);
        ASSERT_TRUE(button) << objectName.toStdString();
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << objectName.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    ModalOverlay* dialog(const QString& name) const {
        auto* o = find<ModalOverlay>(name);
        return o && o->isVisible() ? o : nullptr;
    }
    bool waitFor(const std::function<bool()>& ready) { return snapshots::SnapshotEnv::waitUntil(ready); }
    // Lets queued results and reloads arrive.
    void settle(int ms = 150) { snapshots::SnapshotEnv::settle(ms); }
    QString text(const QString& labelName) const {
        auto* label = find<QLabel>(labelName);
        return label ? label->text() : QString();
    }

    template <class F> auto onSql(F&& f) { return env.access->runSync(std::forward<F>(f)); }
    void claimPet() {
        onSql([](DomainContext& ctx) {
            ensureStarterPets(ctx);
            claimRandomPet(ctx);
        });
    }
    // A session started `agoMs` before now, as another window would have started it.
    void startedAgo(qint64 agoMs, int minutes = 25) {
        const qint64 now = env.clock.nowMs();
        env.clock.setMs(now - agoMs);
        onSql([minutes](DomainContext& ctx) { startFocusSession(ctx, minutes); });
        env.clock.setMs(now);
    }

    snapshots::SnapshotEnv env;
    CountingTone tone;
    std::unique_ptr<MainWindow> window;
};

} // namespace rz::test
