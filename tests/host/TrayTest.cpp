/*
 * Tests what the tray menu commands do to the main and mini windows, and what closing a window
 * means under each rule. Commands go in as string ids through the tray's handle(), the host's
 * shell creates or finds the window by label, and the tests then look at the resulting widget.
 * Mini windows appear asynchronously, so tests wait on a condition before touching one. Windows
 * opened by the tray hide on close, while those opened through the shell directly are destroyed,
 * and placements are checked after quitting.
 */
#include "host/Tray.h"
#include "core/AppPaths.h"
#include "host/AppHost.h"
#include "host/CloseRule.h"
#include "host/WindowPlacementStore.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// A host built in a temporary configuration folder whose "mini" windows are plain widgets with a field.
class TrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.registerDefaultServices();
        // Each call counts one creation. The tests expect 1 after the first mini window, so the
        // main window must not come through here.
        host.setWindowFactory([this](const QString&, const WindowOptions&) {
            ++created;
            auto* w = new QWidget;
            new QLineEdit(w);
            return w;
        });
        host.build();
        host.createWindows();
        // A fatal failure here makes GoogleTest skip the test body, so tests can use tray()
        // without checking it.
        ASSERT_NE(host.tray(), nullptr);
    }

    QWidget* mini() { return host.shell().windowByLabel(QStringLiteral("mini")); }
    // Returns null if the window never appears before the wait gives up. For an existing window
    // the wait ends at once, and the caller must check visibility itself.
    QWidget* openMiniFromTray() {
        host.tray()->handle(QStringLiteral("open_mini"));
        test::waitUntil([&] { return mini() != nullptr; });
        return mini();
    }

    // Must stay declared before host, whose initializer reads the path. Members are destroyed in
    // reverse order, so the folder also outlives the host.
    test::TempDir dir;
    AppHost host{dir.path()};
    int created = 0;
};

} // namespace

TEST_F(TrayTest, MenuHoldsTheThreePlainItemsInOrder) {
    QStringList ids, texts;
    for (QAction* a : host.tray()->menu()->actions()) {
        ids << a->data().toString();
        texts << a->text();
        EXPECT_TRUE(a->isEnabled());
        EXPECT_TRUE(a->shortcut().isEmpty());
        EXPECT_FALSE(a->text().contains(QLatin1Char('&'))) << "no accelerator";
    }
    // Comparing whole lists also rules out separators, which would add an empty id and text.
    EXPECT_EQ(ids, (QStringList{"open_main", "open_mini", "quit"}));
    EXPECT_EQ(texts, (QStringList{"打开主页", "打开小窗", "退出"}));
}

TEST_F(TrayTest, OpenMiniTwiceCreatesOneFramelessOnTopWindowThatHidesOnClose) {
    host.tray()->handle(QStringLiteral("open_mini"));
    host.tray()->handle(QStringLiteral("open_mini")); // before the first has been created
    ASSERT_TRUE(test::waitUntil([&] { return mini() && mini()->isVisible(); }));
    host.tray()->handle(QStringLiteral("open_mini"));
    // Lets a wrongly queued second creation run before the count is checked.
    QApplication::processEvents();
    EXPECT_EQ(created, 1);

    QWidget* w = mini();
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // The mask strips the frameless and on-top hints, leaving only the window type to compare.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "kept out of the taskbar";
    EXPECT_EQ(w->size(), QSize(320, 240));
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "not resizable";
    EXPECT_FALSE(w->windowIcon().isNull());

    // Closing keeps the window and what was typed in it.
    w->findChild<QLineEdit*>()->setText(QStringLiteral("半句话"));
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(openMiniFromTray(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->findChild<QLineEdit*>()->text(), QStringLiteral("半句话"));
}

TEST_F(TrayTest, MiniOpenedByTheInterfaceIsTheOneTheTrayShowsAndCloseDestroysIt) {
    // QPointer turns null when the widget is deleted, which is how the test sees the destruction.
    QPointer<QWidget> fromUi;
    host.shell().createWindow(QStringLiteral("mini"), miniWindowOptions(),
                              [&](QWidget* w, const QString&) { fromUi = w; });
    ASSERT_TRUE(test::waitUntil([&] { return !fromUi.isNull(); }));
    EXPECT_TRUE(fromUi->windowIcon().isNull()) << "the interface sets no icon";
    EXPECT_FALSE(CloseRule::hidesOnClose(fromUi));

    // Hidden rather than closed, because closing this window would destroy it.
    fromUi->hide();
    EXPECT_EQ(openMiniFromTray(), fromUi.data());
    EXPECT_TRUE(fromUi->isVisible());
    EXPECT_EQ(created, 1);

    fromUi->close();
    ASSERT_TRUE(test::waitUntil([&] { return fromUi.isNull(); }));
    EXPECT_EQ(mini(), nullptr);
    EXPECT_NE(openMiniFromTray(), nullptr) << "the next opening creates a new window";
    EXPECT_EQ(created, 2);
}

TEST_F(TrayTest, OpenMainBringsBackTheHiddenMainWindowAndUnknownIdsDoNothing) {
    QWidget* main = host.mainWindow();
    main->hide();
    host.tray()->handle(QStringLiteral("nonsense"));
    host.tray()->handle(QString());
    EXPECT_FALSE(main->isVisible());
    host.tray()->handle(QStringLiteral("open_main"));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(host.mainWindow(), main);
}

TEST_F(TrayTest, WithoutANotificationAreaClosingTheMainWindowQuits) {
    // The offscreen platform has no notification area, like some Linux desktops.
    ASSERT_EQ(host.tray()->icon(), nullptr);
    // The spy must exist before close(), since the signal is expected during that call, with no
    // event loop run in between.
    QSignalSpy quitting(&host, &AppHost::aboutToQuit);
    EXPECT_FALSE(host.mainWindow()->close());
    EXPECT_EQ(quitting.count(), 1);
    EXPECT_NE(host.mainWindow(), nullptr) << "the window outlives the close until the loop ends";
}

TEST_F(TrayTest, AMiniWindowClosedForGoodKeepsWhereItWas) {
    QPointer<QWidget> fromUi;
    host.shell().createWindow(QStringLiteral("mini"), miniWindowOptions(),
                              [&](QWidget* w, const QString&) { fromUi = w; });
    ASSERT_TRUE(test::waitUntil([&] { return !fromUi.isNull(); }));
    fromUi->move(123, 45);
    fromUi->close();
    ASSERT_TRUE(test::waitUntil([&] { return fromUi.isNull(); }));
    // The window is already gone here, so its position must have been captured before it was
    // destroyed.
    host.quit();
    const auto* store = host.findService<WindowPlacementStore>();
    const WindowPlacement mini = store->entries().at(QStringLiteral("mini"));
    EXPECT_EQ(QPoint(mini.x, mini.y), QPoint(123, 45));
    EXPECT_EQ(QSize(int(mini.width), int(mini.height)), QSize(320, 240));
}

TEST_F(TrayTest, QuitWritesThePlacementOfEveryOpenWindow) {
    openMiniFromTray();
    host.tray()->handle(QStringLiteral("quit"));
    // Read straight after the command, so the file must be written before handle() returns.
    const QByteArray text = test::readFile(dir.file(QStringLiteral(".window-state.json")));
    EXPECT_TRUE(text.contains("\"main\"")) << text.constData();
    EXPECT_TRUE(text.contains("\"mini\"")) << text.constData();
}

TEST(HideOnClose, KeepsTheWindowAndItsStateAndPassesOtherEvents) {
    QWidget w;
    auto* field = new QLineEdit(&w);
    CloseRule::hideOnClose(&w);
    CloseRule::hideOnClose(&w); // attaching twice changes nothing
    // The rule is found as a child of the widget, so a second attachment would show up as 2.
    EXPECT_EQ(w.findChildren<CloseRule*>().size(), 1);
    w.show();
    field->setText(QStringLiteral("typed"));
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isVisible());
    w.show();
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
    w.resize(400, 300); // other events pass
    EXPECT_EQ(w.size(), QSize(400, 300));
}
