#pragma once

#include "support/TestSupport.h"
#include "testkit/WindowWorld.h"

#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "domain/ThoughtInbox.h"
#include "ui/common/ModalOverlay.h"
#include "media/RingTone.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/RingBlock.h"
#include "ui/timer/TimerController.h"
#include "ui/timer/TimerPage.h"

#include <QAbstractButton>
#include <QApplication>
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
    ~MainWindowFixture() override { window.reset(); }

    void openWindow() {
        window = std::make_unique<MainWindow>(*env.context);
        window->setRingTone(&tone);
        window->resize(1280, 860);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        waitForTimerPage();
    }
    void waitForTimerPage() {
        ASSERT_TRUE(page()) << "the timer page is not shown";
        ASSERT_TRUE(WindowWorld::waitUntil([&] { return !controller().isRestoring(); }));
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
    // Clicks a button once it is shown and enabled: new buttons appear by a queued event after the
    // layout changes, so it is waited for, not expected at once.
    void click(const QString& objectName) {
        QAbstractButton* button = nullptr;
        const bool ready = waitFor([&] {
            button = find<QAbstractButton>(objectName);
            return button && button->isVisible() && button->isEnabled();
        });
        ASSERT_TRUE(ready) << objectName.toStdString()
                           << (button ? " is not shown and enabled" : " is missing");
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Keyboard only. The control holding the focus; keys go to it as a user's would.
    static QWidget* focused() { return QApplication::focusWidget(); }
    static QString focusedName() { return focused() ? focused()->objectName() : QString(); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(focused() ? focused() : window.get(), k, mods);
        QCoreApplication::processEvents();
    }
    void type(const QString& s) { QTest::keyClicks(focused(), s); }
    // Presses Tab until the control named `name` (once shown and enabled) holds the focus.
    bool tabTo(const QString& name, int most = 60) {
        waitFor([&] {
            auto* w = find<QWidget>(name);
            return w && w->isVisible() && w->isEnabled();
        });
        for (int i = 0; i < most && focusedName() != name; ++i)
            key(Qt::Key_Tab);
        return focusedName() == name;
    }
    ModalOverlay* dialog(const QString& name) const {
        auto* o = find<ModalOverlay>(name);
        return o && o->isVisible() ? o : nullptr;
    }
    bool waitFor(const std::function<bool()>& ready) { return WindowWorld::waitUntil(ready); }
    // A barrier, not a pause: what the window has queued up to now has run, every database job posted
    // before it too, and their answers (queued calls back on this thread) have been handled. Shows that
    // something did not happen; a chain of several round trips is waited for by its outcome instead.
    void sync() {
        ASSERT_TRUE(drainPostedEvents());
        env.sql->runSync([] {});
        ASSERT_TRUE(drainPostedEvents());
    }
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

    WindowWorld env;
    CountingTone tone;
    std::unique_ptr<MainWindow> window;
};

} // namespace rz::test
