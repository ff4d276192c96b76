/*
 * Runs the map editor window as a user would, with mouse, wheel and key events, and checks the
 * blocked cells, the camera, the zoom and the status line that result. The fixture shows a window
 * of fixed size before each of its tests, because the conversion from cells to screen points
 * relies on the laid-out viewport. Painting tests send events to the canvas viewport, while file
 * tests go through the choosers or call the import and export methods directly. A separate test
 * without the fixture checks the geometry that fits the window to a screen.
 */
#include "MapEditorWindow.h"
#include "MapCanvas.h"
#include "core/UiLanguage.h"
#include "habitat/GridMapData.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace rz;
using namespace rz::mapeditor;

namespace {

// An upper limit for waits, not a delay: the waits end as soon as their condition holds, so a
// large value costs time only on failure.
constexpr int kWaitMs = 10000;

class MapEditorWindowTest : public ::testing::Test {
protected:
    // Exposure alone is not enough, since the canvas may get its final size later. Waiting for a
    // viewport width of 1920 keeps screenOf and the fixed points in the tests from being computed
    // against an unfinished layout.
    void SetUp() override {
        window.resize(1920, 1080);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitMs));
        ASSERT_TRUE(test::waitUntil([&] { return canvas()->viewport()->width() == 1920; }, kWaitMs));
    }

    MapCanvas* canvas() { return window.canvas(); }
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }

    // Where a world point lies on the screen: (world − camera) × zoom + half the view.
    QPoint screenOf(QPointF world) {
        // Reads the camera and zoom afresh on each call, so points must be computed after a drag
        // or zoom and not kept from before. With the camera at 960,540 and zoom 1.0, the world
        // point 960,540 lands in the middle of the view.
        const QSize view = canvas()->viewport()->size();
        return ((world - canvas()->camera()) * canvas()->zoom() +
                QPointF(view.width() / 2.0, view.height() / 2.0))
            .toPoint();
    }
    // Goes through the cell's world position, so tests can name a row and column and need not know
    // the cell size.
    QPoint screenOf(Cell cell) { return screenOf(GridMapData::cell_to_world(cell)); }

    static void send(QWidget* to, QEvent::Type type, Qt::MouseButton button, QPoint pos) {
        // Qt reports in buttons() what is still held after the event, so a release carries none,
        // whereas a move carries the button being dragged. Painting while dragging depends on that
        // difference.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // A move has no button that caused it, so button() is NoButton there and the held button
        // appears in the other argument alone.
        QMouseEvent event(type, pos, to->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }
    // Takes the angle in Qt's unit of eighths of a degree, in which a common wheel notch is 120. A
    // positive delta zooms in.
    void wheel(int delta) {
        QWidget* view = canvas()->viewport();
        const QPoint at(400, 400);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }

    // Opens a file chooser by its button; it must be showing, with the confirm label and JSON filter.
    QFileDialog* openFileDialog(const char* buttonName, const char* dialogName, const QString& confirm) {
        QTest::mouseClick(button(buttonName), Qt::LeftButton);
        // The lookup is by object name among the window's children, so the chooser has to be
        // parented to the window and keep that name.
        auto* dialog = window.findChild<QFileDialog*>(QLatin1String(dialogName));
        EXPECT_NE(dialog, nullptr);
        // The expectation above does not stop the helper, so this guards the calls below. Callers
        // assert on the result again to end their own test.
        if (!dialog)
            return nullptr;
        EXPECT_TRUE(test::waitUntil([&] { return dialog->isVisible(); }, kWaitMs));
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), confirm);
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("JSON 文件 (*.json)")});
        return dialog;
    }
    // Chooses a file as the confirm button does.
    static void choose(QFileDialog* dialog, const QString& path) {
        dialog->selectFile(path);
        // QFileDialog makes accept protected, while QDialog has it public. The call is virtual, so
        // it still runs the file dialog's own version with its checks and signals.
        static_cast<QDialog*>(dialog)->accept();
    }
    // The error dialog, once it shows.
    QDialog* shownError() {
        // Waits for visibility as well as existence, because finding the object does not prove
        // that it is on screen.
        auto* error = window.findChild<QDialog*>(QStringLiteral("ErrorDialog"));
        EXPECT_NE(error, nullptr);
        EXPECT_TRUE(error && test::waitUntil([&] { return error->isVisible(); }, kWaitMs));
        return error;
    }

    MapEditorWindow window;
};

TEST_F(MapEditorWindowTest, ModeButtonsSwapAndTheStatusLineFollows) {
    EXPECT_EQ(window.statusText(), QStringLiteral("模式: 绘制 | 缩放: 1.0"));
    // The button of the active mode is the disabled one, so the pair also shows which mode is on.
    EXPECT_FALSE(button("DrawBtn")->isEnabled());
    EXPECT_TRUE(button("EraseBtn")->isEnabled());

    QTest::mouseClick(button("EraseBtn"), Qt::LeftButton);
    EXPECT_EQ(window.mode(), MapEditorWindow::Mode::Erase);
    EXPECT_EQ(window.statusText(), QStringLiteral("模式: 擦除 | 缩放: 1.0"));
    EXPECT_TRUE(button("DrawBtn")->isEnabled());
    EXPECT_FALSE(button("EraseBtn")->isEnabled());
}

TEST_F(MapEditorWindowTest, LeftButtonPaintsWhilePressedAndErasesInEraseMode) {
    QWidget* view = canvas()->viewport();
    send(view, QEvent::MouseButtonPress, Qt::LeftButton, screenOf(Cell{10, 10}));
    // Cells are row and column, so this is one column to the right of the press. The stroke then
    // returns to 10,10, which must not be listed a second time.
    send(view, QEvent::MouseMove, Qt::LeftButton, screenOf(Cell{10, 11}));
    send(view, QEvent::MouseMove, Qt::LeftButton, screenOf(Cell{10, 10})); // already blocked
    send(view, QEvent::MouseMove, Qt::LeftButton, screenOf(Cell{11, 11}));
    send(view, QEvent::MouseButtonRelease, Qt::LeftButton, screenOf(Cell{11, 11}));
    send(view, QEvent::MouseMove, Qt::NoButton, screenOf(Cell{12, 12})); // released: no paint
    EXPECT_EQ(window.map().blockedCells(), (std::vector<Cell>{{10, 10}, {10, 11}, {11, 11}}));

    window.setMode(MapEditorWindow::Mode::Erase);
    // A press and release without a move is enough to erase one cell. The remaining cells keep the
    // order in which they were painted.
    for (const Cell c : {Cell{10, 11}, Cell{5, 12}}) { // the second is open: nothing changes
        send(view, QEvent::MouseButtonPress, Qt::LeftButton, screenOf(c));
        send(view, QEvent::MouseButtonRelease, Qt::LeftButton, screenOf(c));
    }
    EXPECT_EQ(window.map().blockedCells(), (std::vector<Cell>{{10, 10}, {11, 11}}));
}

TEST_F(MapEditorWindowTest, RightButtonDragsTheViewWithoutPainting) {
    QWidget* view = canvas()->viewport();
    // Ten steps of 0.1 take the zoom from 1.0 to 2.0, so that the drag below shows whether screen
    // distance is divided by the zoom.
    canvas()->zoomBy(10); // 2.0
    send(view, QEvent::MouseButtonPress, Qt::RightButton, QPoint(900, 500));
    send(view, QEvent::MouseMove, Qt::RightButton, QPoint(800, 560));
    send(view, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(800, 560));
    // The pointer went 100 left and 60 down. At zoom 2.0 that is 50 and 30 world units, and the
    // camera moves against the pointer: 960 + 50 and 540 - 30.
    EXPECT_EQ(canvas()->camera(), QPointF(960 + 50, 540 - 30));
    EXPECT_TRUE(window.map().blockedCells().empty());

    // After the move and at this zoom, a click still lands on the cell drawn under the pointer.
    send(view, QEvent::MouseButtonPress, Qt::LeftButton, screenOf(Cell{9, 9}));
    send(view, QEvent::MouseButtonRelease, Qt::LeftButton, screenOf(Cell{9, 9}));
    EXPECT_EQ(window.map().blockedCells(), (std::vector<Cell>{{9, 9}}));
}

TEST_F(MapEditorWindowTest, ClicksOnThePanelsOrTheStatusLineDoNotPaint) {
    const QWidget* top = window.findChild<QWidget*>(QStringLiteral("TopPanel"));
    const QWidget* bottom = window.findChild<QWidget*>(QStringLiteral("BottomPanel"));
    const QPoint points[] = {
        top->geometry().topLeft() + QPoint(2, 20),    // the top panel's margin
        bottom->geometry().topLeft() + QPoint(2, 22), // the bottom panel's margin
        QPoint(300, 60),                              // the status line, away from its text
        button("DrawBtn")->geometry().center() + bottom->geometry().topLeft(), // a disabled button
    };
    for (const QPoint p : points) {
        // Makes sure the point would paint if the canvas received it. Without this, a point beside
        // the grid would pass the test for the wrong reason.
        ASSERT_NE(GridMapData::world_to_cell(canvas()->mapToScene(p)), INVALID_CELL); // a cell lies beneath
        QWidget* hit = window.childAt(p);
        ASSERT_NE(hit, nullptr);
        ASSERT_NE(hit, canvas()->viewport());
        const QPoint local = hit->mapFrom(&window, p);
        // Goes to the widget a real click would hit, in that widget's own coordinates.
        // QApplication offers an ignored mouse event to the parents in turn, so a press that leaks
        // upwards to something that paints is noticed too.
        send(hit, QEvent::MouseButtonPress, Qt::LeftButton, local);
        send(hit, QEvent::MouseButtonRelease, Qt::LeftButton, local);
        EXPECT_TRUE(window.map().blockedCells().empty()) << p.x() << "," << p.y();
    }
}

TEST_F(MapEditorWindowTest, WheelZoomStaysWithinItsLimits) {
    // Forty notches are far more than needed: from 1.0 to 3.0 takes 20 steps of 0.1, and the rest
    // must have no effect.
    for (int i = 0; i < 40; ++i)
        wheel(120);
    EXPECT_DOUBLE_EQ(canvas()->zoom(), 3.0);
    EXPECT_EQ(window.statusText(), QStringLiteral("模式: 绘制 | 缩放: 3.0"));
    // High-resolution wheels send parts of a notch, so the remainder has to be carried over
    // between events. Two times -60 gives one step, from 3.0 to 2.9.
    wheel(-60);
    wheel(-60); // two halves of a notch make one step
    EXPECT_EQ(window.statusText(), QStringLiteral("模式: 绘制 | 缩放: 2.9"));
    for (int i = 0; i < 40; ++i)
        wheel(-120);
    // From 2.9 down to 0.2 takes 27 of the 40 steps. The comparison allows only tiny rounding
    // differences, so 0.1 steps must not pile up an error at the limit.
    EXPECT_DOUBLE_EQ(canvas()->zoom(), 0.2);
    EXPECT_EQ(window.statusText(), QStringLiteral("模式: 绘制 | 缩放: 0.2"));
}

TEST_F(MapEditorWindowTest, ImportDialogImportsTheChosenFileAndErrorsKeepTheMap) {
    QFileDialog* dialog = openFileDialog("ImportBtn", "ImportDialog", QStringLiteral("导入"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open a File"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    choose(dialog, QStringLiteral(ROROROZ_SHIPPED_MAP));
    EXPECT_EQ(window.statusText(), QStringLiteral("导入成功: 277 个障碍物"));
    EXPECT_EQ(window.map().blockedCells().size(), 277u);

    test::TempDir dir;
    const QString missing = dir.file(QStringLiteral("gone.json"));
    // Skips the chooser, since a dialog for existing files would not accept a missing one. The 277
    // cells from the first import must survive the failure.
    window.importFrom(missing);
    QDialog* error = shownError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->windowTitle(), QStringLiteral("导入失败"));
    EXPECT_EQ(error->findChild<QPlainTextEdit*>()->toPlainText(), QStringLiteral("文件不存在: ") + missing);
    EXPECT_EQ(window.statusText(), QStringLiteral("导入失败"));
    EXPECT_EQ(window.map().blockedCells().size(), 277u);

    QPushButton* ok = error->findChild<QPushButton*>(QStringLiteral("ErrorOkBtn"));
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return !error->isVisible(); }, kWaitMs));
}

TEST_F(MapEditorWindowTest, ExportDialogWritesTheChosenFileAndAFailureShowsTheError) {
    // paintAt takes a world position, so the cell is converted first.
    window.paintAt(GridMapData::cell_to_world({4, 5}));
    QFileDialog* dialog = openFileDialog("ExportBtn", "ExportDialog", QStringLiteral("导出"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("保存地图数据文件"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);

    test::TempDir dir;
    choose(dialog, dir.file(QStringLiteral("garden.json")));
    EXPECT_EQ(window.statusText(), QStringLiteral("导出成功: garden.json"));
    // Row before column, one number to a line, indented by three tabs.
    EXPECT_TRUE(test::readFile(dir.file(QStringLiteral("garden.json"))).contains("\t\t\t4,\n\t\t\t5\n"));

    const QString nowhere = dir.file(QStringLiteral("no/folder/garden.json"));
    window.exportTo(nowhere);
    QDialog* error = shownError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->findChild<QPlainTextEdit*>()->toPlainText(), QStringLiteral("无法创建文件: ") + nowhere);
    EXPECT_EQ(window.statusText(), QStringLiteral("导入失败"));
}

TEST_F(MapEditorWindowTest, ResetClearsEveryCell) {
    window.paintAt(GridMapData::cell_to_world({4, 5}));
    window.paintAt(GridMapData::cell_to_world({6, 7}));
    QTest::mouseClick(button("ResetBtn"), Qt::LeftButton);
    EXPECT_TRUE(window.map().blockedCells().empty());
    EXPECT_EQ(window.statusText(), QStringLiteral("已重置: 所有格子已清空"));
}

TEST_F(MapEditorWindowTest, KeyboardAloneMovesTheCursorAndPaints) {
    canvas()->setFocus();
    // The first arrow key reveals the cursor without moving it. The next two go one row down and
    // one column right, and the result of 11,11 means the cursor began at 10,10.
    QTest::keyClick(canvas(), Qt::Key_Down); // shows the cursor where it starts
    QTest::keyClick(canvas(), Qt::Key_Down);
    QTest::keyClick(canvas(), Qt::Key_Right);
    EXPECT_EQ(window.cursorCell(), (Cell{11, 11}));
    QTest::keyClick(canvas(), Qt::Key_Space);
    QTest::keyClick(canvas(), Qt::Key_Up);
    QTest::keyClick(canvas(), Qt::Key_Return);
    // Space painted 11,11 first; after the step up, Return painted 10,11. The list keeps that
    // order and is not sorted by row.
    EXPECT_EQ(window.map().blockedCells(), (std::vector<Cell>{{11, 11}, {10, 11}}));
    EXPECT_TRUE(canvas()->accessibleDescription().startsWith(QStringLiteral("格子 10,11: 障碍")));

    // From column 11 it takes 8 steps to reach column 19, the last of 20, so the remaining 17
    // presses must neither leave the grid nor wrap to the next row.
    for (int i = 0; i < 25; ++i) // stops at the edge, the view following the cursor
        QTest::keyClick(canvas(), Qt::Key_Right);
    EXPECT_EQ(window.cursorCell(), (Cell{10, 19}));
    // The part of the world now in view, which must still contain the cursor's cell.
    const QRectF seen = canvas()->mapToScene(canvas()->viewport()->rect()).boundingRect();
    EXPECT_TRUE(seen.contains(GridMapData::cell_to_world({10, 19})));

    QTest::keyClick(canvas(), Qt::Key_Plus);
    EXPECT_EQ(window.statusText(), QStringLiteral("模式: 绘制 | 缩放: 1.1"));
}

// The window with its frame stays inside the screen's free area (a 1080-line screen with a panel has
// no room for the 1080 design lines and a title bar), centred where it is smaller.
TEST(MapEditorFitTest, WindowAndFrameFitTheFreeAreaCentred) {
    // The expected rectangles leave out the frame. In the first case 1920 - 2 and 1040 - 31 leave
    // 1918 by 1009, starting at 1,30. In the second, window and frame take 1922 by 1111, so the
    // frame begins at x = 319 and y = 27 + 151 = 178, and the window itself at 320,208. The third
    // has no frame, and the size is cut to the whole screen, whose left edge is at 1920.
    const struct {
        const char* what;
        QMargins frame;
        QRect available;
        QRect expected;
    } cases[] = {
        {"1080 lines under a panel", {1, 30, 1, 1}, {0, 0, 1920, 1040}, {1, 30, 1918, 1009}},
        {"a larger screen", {1, 30, 1, 1}, {0, 27, 2560, 1413}, {320, 208, 1920, 1080}},
        {"a second, smaller screen, frameless", {}, {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedGeometry(QSize(1920, 1080), c.frame, c.available), c.expected) << c.what;
}

// Qt's own words in the file choosers follow the interface's language; the titles stay as they are.
TEST_F(MapEditorWindowTest, FileChoosersSpeakTheInterfacesLanguage) {
    // The fixture has already built and shown the window, so the choosers must pick up a language
    // that is installed after the window was made.
    ASSERT_TRUE(installUiLanguage(UiLanguage::Chinese))
        << "Qt's translations (qt6-translations-l10n) are missing";
    QFileDialog* dialog = openFileDialog("ExportBtn", "ExportDialog", QStringLiteral("导出"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("保存地图数据文件"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Reject), QStringLiteral("取消"));
    // Checks that the English wording is gone without fixing the translated text, which belongs to
    // Qt and may differ between its versions.
    EXPECT_NE(dialog->labelText(QFileDialog::LookIn), QStringLiteral("Look in:"));
    EXPECT_NE(dialog->labelText(QFileDialog::FileType), QStringLiteral("Files of type:"));
    dialog->reject();
}

} // namespace
