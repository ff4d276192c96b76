/*
 * Keeps one map of blocked cells, its drawing and its status line in step for the editor window.
 * Mouse strokes and the keyboard cursor both end in paintAt, which changes m_map and repaints one
 * cell; import and reset replace the whole map and repaint the grid. The grid items read m_map
 * through a reference while painting, so a change needs an update() call to show but no copying.
 * Dialogs are built at first use, kept, and opened without blocking, so a chosen path comes back
 * through a signal. Code that changes the map must call setStatus afterwards, because the canvas's
 * accessible description carries the number of blocked cells.
 */
#include "MapEditorWindow.h"

#include "MapCanvas.h"
#include "MapFile.h"
#include "core/AppPaths.h"
#include "habitat/GridMapData.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace rz::mapeditor {

namespace {

constexpr const char* kMapFile = "assets/mapdata_v2.json";
constexpr const char* kGardenPicture = "assets/Gemini_map2.png";
// Where the editor lays the garden picture (its centre) and how it stretches it.
constexpr QPointF kGardenCentre{942, 535};
constexpr double kGardenScaleX = 1.35037;
constexpr double kGardenScaleY = 1.45213;
// The picture keeps the default z of 0, the cells sit at 10 and the cursor outline at 11, so the
// stacking does not depend on the order in which items are added.
constexpr double kGridZ = 10;

// Exactly two buttons fit: 2 x 100 px, a gap of 8 and side margins of 6 + 6 make 220. Another
// button, or a wider one, needs a larger value here.
constexpr int kTopPanelWidth = 220;
constexpr int kTopPanelHeight = 40;
// A lower bound only: three buttons need at least 3 x 100 + 2 x 8 + 12 = 328 px, and resizeEvent
// takes the size hint when that is larger.
constexpr int kBottomPanelMinWidth = 220;
constexpr int kBottomPanelHeight = 45;
// Five pixels below the 40 px top panel. The status label spans the window and is stacked above
// the panels, so a smaller value would let it cover the buttons and take their clicks.
constexpr int kStatusTop = 45;
constexpr int kStatusHeight = 30;
constexpr int kButtonMinWidth = 100;

// The selectors match object names, so the names passed to makePanel must stay TopPanel and
// BottomPanel. The red disabled look marks the current mode, whose button refreshControls
// disables.
const char* const kStyle = R"(
#TopPanel, #BottomPanel { background: rgba(255, 243, 227, 235); border: 1px solid #e3cdb3; border-radius: 10px; }
#TopPanel QPushButton, #BottomPanel QPushButton {
  background: #ffffff; color: #3b2f27; border: 1px solid #d9c2a6; border-radius: 8px; padding: 4px 10px; }
#TopPanel QPushButton:hover, #BottomPanel QPushButton:hover { background: #fff8ef; }
#TopPanel QPushButton:focus, #BottomPanel QPushButton:focus { border: 2px solid #2f6fd0; }
#BottomPanel QPushButton:disabled { background: #E94B35; color: #ffffff; border-color: #E94B35; }
)";

} // namespace

// One cell of the grid: its diamond outline, the two centre dots, the blocked circle and "row,col".
class CellItem : public QGraphicsItem {
public:
    // The map is kept by reference and read at each paint, so it must stay alive and in place
    // while the item can be painted. Placing the item at the cell's centre lets paint work around
    // (0, 0).
    CellItem(Cell cell, const BlockedMap& map) : m_cell(cell), m_map(map) {
        setPos(GridMapData::cell_to_world(cell));
        setZValue(kGridZ);
    }

    // Half of the 2-unit outline pen falls outside the diamond; the extra unit on each side covers
    // it, as Qt expects an item to paint only inside this rectangle.
    QRectF boundingRect() const override {
        constexpr double hw = GridMapData::HALF_TILE_WIDTH + 1;
        constexpr double hh = GridMapData::HALF_TILE_HEIGHT + 1;
        return {-hw, -hh, 2 * hw, 2 * hh};
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        constexpr double hw = GridMapData::HALF_TILE_WIDTH;
        constexpr double hh = GridMapData::HALF_TILE_HEIGHT;
        const QPointF diamond[] = {{0, -hh}, {hw, 0}, {0, hh}, {-hw, 0}};
        p->setPen(QPen(QColor(0, 0, 0, 128), 2));
        p->setBrush(Qt::NoBrush);
        p->drawPolygon(diamond, 4);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0x1f, 0x2a, 0x1a));
        // The dark disc of radius 7 stays visible around the light one of radius 5 as a ring 2
        // units wide, so the order of the two matters.
        p->drawEllipse(QPointF(0, 0), 7, 7);
        p->setBrush(QColor(0xff, 0xf3, 0xe3));
        p->drawEllipse(QPointF(0, 0), 5, 5);
        if (m_map.isBlocked(m_cell)) {
            p->setBrush(QColor(0xe9, 0x4b, 0x35, 150));
            p->drawEllipse(QPointF(0, 0), 45, 45);
        }
        // Centred in an 84 px box whose text baseline lies 24 px below the centre.
        p->setFont(scene()->font());
        // The discs were drawn without a pen, and text takes its colour from the pen, so without
        // this line no label would appear. The label comes last to stay readable over the red
        // circle.
        p->setPen(QColor(0x1f, 0x2a, 0x1a));
        const QFontMetricsF fm(p->font());
        // The top is set back by the ascent to put the baseline at 24: with an ascent of 15 the
        // box starts at 9, and 9 + 15 = 24.
        const QRectF box(-42, 24 - fm.ascent(), 84, fm.height());
        p->drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                    QStringLiteral("%1,%2").arg(m_cell.row).arg(m_cell.col));
    }

private:
    Cell m_cell;
    const BlockedMap& m_map;
};

namespace {

// The status line: centred text on a small rounded plate, so it reads over any part of the garden.
class StatusLine : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Leaves 14 px on either side of the text. A 200 px text in a 1920 px label gets a plate
        // 228 px wide that starts at x = 846.
        const int w = fontMetrics().horizontalAdvance(text()) + 28;
        const QRectF plate((width() - w) / 2.0, 1, w, height() - 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 243, 227, 235));
        // A radius of half the height makes the ends fully round: a 30 px label gives a 28 px
        // plate and a radius of 14.
        p.drawRoundedRect(plate, plate.height() / 2, plate.height() / 2);
        // Two painters must not be active on one widget, so this one ends before QLabel paints the
        // text over the plate.
        p.end();
        QLabel::paintEvent(event);
    }
};

// The panel must already have a layout, which makePanel gives it. Buttons line up from left to
// right in the order of these calls.
QPushButton* panelButton(const QString& name, const QString& text, QWidget* panel) {
    auto* b = new QPushButton(text, panel);
    b->setObjectName(name);
    b->setMinimumWidth(kButtonMinWidth);
    b->setAccessibleName(text);
    b->setAutoDefault(false);
    panel->layout()->addWidget(b);
    return b;
}

QWidget* makePanel(const QString& name, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground);
    // Presses that miss the buttons stay with the panel instead of reaching the map.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    // Constructing the layout with the panel as parent installs it there, which is how panelButton
    // finds it through layout().
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(8);
    return panel;
}

} // namespace

// The order of construction matters. Sibling widgets stack in the order they are created, so the
// canvas comes first and the panels and status line lie over it. refreshControls reads the
// canvas's zoom and writes to the buttons and the status label, and resizeEvent places them all,
// so both steps wait until the widgets exist.
MapEditorWindow::MapEditorWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MapEditor"));
    setWindowTitle(tr("Rororoz 地图编辑器"));
    setStyleSheet(QString::fromLatin1(kStyle));

    m_scene = new QGraphicsScene(this);
    QFont labels = font();
    // A pixel size, unlike a point size, keeps the labels in proportion to the cells whatever the
    // screen's resolution.
    labels.setPixelSize(16);
    m_scene->setFont(labels);
    const QPixmap garden(assetPath(QString::fromLatin1(kGardenPicture)));
    // Without the picture the grid is still built and can be edited, on an empty background.
    if (!garden.isNull()) {
        auto* picture = m_scene->addPixmap(garden);
        picture->setTransformationMode(Qt::SmoothTransformation);
        // Moves the picture's centre onto the item's origin, so that scaling keeps the centre in
        // place and setPos can put it at kGardenCentre. A 1000 x 600 picture gets the offset
        // (-500, -300) and covers about 1350 x 871 scene units.
        picture->setOffset(-garden.width() / 2.0, -garden.height() / 2.0);
        picture->setTransform(QTransform::fromScale(kGardenScaleX, kGardenScaleY));
        picture->setPos(kGardenCentre);
    }
    for (int row = 0; row < BlockedMap::ROWS; ++row)
        for (int col = 0; col < BlockedMap::COLS; ++col) {
            auto* item = new CellItem({row, col}, m_map);
            // The scene takes ownership; m_cells holds plain pointers for repainting. The index
            // below, row by row, must match the one in paintAt.
            m_scene->addItem(item);
            m_cells[row * BlockedMap::COLS + col] = item;
        }

    // Pulled in by 3 units so that the 5-unit cursor outline lies mostly inside the cell's own
    // outline.
    constexpr double hw = GridMapData::HALF_TILE_WIDTH - 3;
    constexpr double hh = GridMapData::HALF_TILE_HEIGHT - 3;
    m_cursorItem = m_scene->addPolygon(QPolygonF({{0, -hh}, {hw, 0}, {0, hh}, {-hw, 0}}),
                                       QPen(QColor(0x2f, 0x6f, 0xd0), 5), Qt::NoBrush);
    m_cursorItem->setZValue(kGridZ + 1);
    m_cursorItem->setPos(GridMapData::cell_to_world(m_cursor));
    m_cursorItem->hide();

    m_canvas = new MapCanvas(m_scene, this);
    m_canvas->setAccessibleName(tr("地图"));
    connect(m_canvas, &MapCanvas::paintRequested, this, &MapEditorWindow::paintAt);
    connect(m_canvas, &MapCanvas::zoomChanged, this, &MapEditorWindow::refreshControls);
    connect(m_canvas, &MapCanvas::cursorStepRequested, this, &MapEditorWindow::moveCursor);
    connect(m_canvas, &MapCanvas::cursorPaintRequested, this, &MapEditorWindow::paintAtCursor);
    // Only the outline goes away: m_cursor keeps its cell, and the next moveCursor call shows it
    // there again.
    connect(m_canvas, &MapCanvas::pointerUsed, this, [this] { m_cursorItem->hide(); });

    m_topPanel = makePanel(QStringLiteral("TopPanel"), this);
    auto* importBtn = panelButton(QStringLiteral("ImportBtn"), tr("导入"), m_topPanel);
    auto* exportBtn = panelButton(QStringLiteral("ExportBtn"), tr("导出"), m_topPanel);
    m_bottomPanel = makePanel(QStringLiteral("BottomPanel"), this);
    m_drawBtn = panelButton(QStringLiteral("DrawBtn"), tr("绘制"), m_bottomPanel);
    m_eraseBtn = panelButton(QStringLiteral("EraseBtn"), tr("擦除"), m_bottomPanel);
    auto* resetBtn = panelButton(QStringLiteral("ResetBtn"), tr("重置"), m_bottomPanel);
    connect(importBtn, &QPushButton::clicked, this, &MapEditorWindow::openImportDialog);
    connect(exportBtn, &QPushButton::clicked, this, &MapEditorWindow::openExportDialog);
    connect(m_drawBtn, &QPushButton::clicked, this, [this] { setMode(Mode::Paint); });
    connect(m_eraseBtn, &QPushButton::clicked, this, [this] { setMode(Mode::Erase); });
    connect(resetBtn, &QPushButton::clicked, this, &MapEditorWindow::resetMap);

    m_status = new StatusLine(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setAccessibleName(tr("状态"));
    // The label is as wide as the window, so a press anywhere in its strip, beside the visible
    // plate too, stops here.
    m_status->setAttribute(Qt::WA_NoMousePropagation);
    m_status->setStyleSheet(QStringLiteral("color: #3b2f27;"));

    // Each call puts its second widget right after its first, so the chain is built from the
    // canvas onwards. The canvas then takes the focus, which lets the arrow keys work at once.
    setTabOrder(m_canvas, importBtn);
    setTabOrder(importBtn, exportBtn);
    setTabOrder(exportBtn, m_drawBtn);
    setTabOrder(m_drawBtn, m_eraseBtn);
    setTabOrder(m_eraseBtn, resetBtn);
    m_canvas->setFocus();
    refreshControls();
    resize(1920, 1080);
}

MapEditorWindow::~MapEditorWindow() = default;

QString MapEditorWindow::statusText() const {
    return m_status->text();
}

// Call this after the map has changed, never before: the description counts the blocked cells at
// the time of the call.
void MapEditorWindow::setStatus(const QString& text) {
    m_status->setText(text);
    m_canvas->setAccessibleDescription(
        tr("%n 个障碍物; %1", nullptr, int(m_map.blockedCells().size())).arg(text));
}

// Rebuilds the status line from mode and zoom, so an import, export or reset message lasts until
// the next change of either.
void MapEditorWindow::refreshControls() {
    const bool painting = m_mode == Mode::Paint;
    m_drawBtn->setEnabled(!painting);
    m_eraseBtn->setEnabled(painting);
    // The current mode's button is the disabled one; a screen reader says why.
    m_drawBtn->setAccessibleDescription(painting ? tr("当前模式") : QString());
    m_eraseBtn->setAccessibleDescription(painting ? QString() : tr("当前模式"));
    //: The status line: the mode (a button's name) and the zoom factor
    setStatus(
        tr("模式: %1 | 缩放: %2").arg(painting ? tr("绘制") : tr("擦除")).arg(m_canvas->zoom(), 0, 'f', 1));
}

void MapEditorWindow::setMode(Mode mode) {
    // The pressed button turns disabled; keep keyboard focus on the row instead of losing it.
    const bool hadFocus = m_drawBtn->hasFocus() || m_eraseBtn->hasFocus();
    // Must come after the focus test, since disabling a focused button drops its focus, and before
    // refreshControls, which reads the new mode.
    m_mode = mode;
    refreshControls();
    if (hadFocus)
        (mode == Mode::Paint ? m_eraseBtn : m_drawBtn)->setFocus();
}

// The common end of mouse and keyboard painting. Positions outside the grid are ignored.
void MapEditorWindow::paintAt(QPointF world) {
    const Cell cell = GridMapData::world_to_cell(world);
    if (cell == INVALID_CELL)
        return;
    // block and unblock report whether the cell changed, so dragging within one cell repaints it
    // once and not at each mouse move.
    const bool changed = m_mode == Mode::Paint ? m_map.block(cell) : m_map.unblock(cell);
    if (changed) {
        m_cells[cell.row * BlockedMap::COLS + cell.col]->update();
        // The text stays the same; the call renews the count of blocked cells in the canvas's
        // description.
        setStatus(m_status->text());
    }
}

void MapEditorWindow::moveCursor(int rows, int cols) {
    // The first press only shows the cursor where it was.
    if (m_cursorItem->isVisible()) {
        // A step off the grid leaves the cursor where it is: (-1, 0) from row 0 gives row -1,
        // which is rejected, but the cursor is still shown and announced.
        const Cell next = m_cursor + Cell{rows, cols};
        if (BlockedMap::inBounds(next))
            m_cursor = next;
    }
    m_cursorItem->setPos(GridMapData::cell_to_world(m_cursor));
    m_cursorItem->show();
    // The view moves only when part of the cursor lies outside it, and then centres on the cursor.
    // The bounding rectangle includes the thick pen, so a cut-off outline counts as outside.
    const QRectF seen = m_canvas->mapToScene(m_canvas->viewport()->rect()).boundingRect();
    if (!seen.contains(m_cursorItem->sceneBoundingRect()))
        m_canvas->setCamera(m_cursorItem->pos());
    announceCursor();
}

// Unlike moveCursor, this acts on the first press even if the cursor was hidden. announceCursor
// comes last because paintAt may overwrite the description through setStatus.
void MapEditorWindow::paintAtCursor() {
    m_cursorItem->show();
    paintAt(GridMapData::cell_to_world(m_cursor));
    announceCursor();
}

// What the cursor shows, for screen readers.
void MapEditorWindow::announceCursor() {
    // The last two texts go through one arg() call, which fills both markers in a single pass; a
    // percent sign in the status text, from an exported file's name say, is then not taken for a
    // marker.
    m_canvas->setAccessibleDescription(
        //: The keyboard cursor's cell (row, column), whether it is blocked, and the status line
        tr("格子 %1,%2: %3; %4")
            .arg(m_cursor.row)
            .arg(m_cursor.col)
            .arg(m_map.isBlocked(m_cursor) ? tr("障碍") : tr("空地"), m_status->text()));
}

// update() merely schedules a repaint, and the cells read m_map when it happens, so the map should
// have its new content before control returns to the event loop.
void MapEditorWindow::redrawAll() {
    for (CellItem* item : m_cells)
        item->update();
}

void MapEditorWindow::importFrom(const QString& path) {
    const ImportResult result = importMapFile(path);
    if (!result.ok) {
        showError(result.error);
        return;
    }
    // Reached only after the whole file has been read and checked. Clearing first makes an import
    // replace the old cells instead of adding to them.
    m_map.clear();
    for (const Cell c : result.cells)
        m_map.block(c);
    redrawAll();
    setStatus(result.status());
}

void MapEditorWindow::exportTo(const QString& path) {
    if (const QString error = exportMapFile(path, m_map.blockedCells()); !error.isEmpty()) {
        showError(error);
        return;
    }
    setStatus(exportStatus(path));
}

// Clears the cells at once, without asking; mode, zoom and cursor stay as they are.
void MapEditorWindow::resetMap() {
    m_map.clear();
    redrawAll();
    setStatus(tr("已重置: 所有格子已清空"));
}

// The dialog is built at the first error and reused, so later calls change only its text.
void MapEditorWindow::showError(const QString& message) {
    if (!m_errorDialog) {
        m_errorDialog = new QDialog(this);
        m_errorDialog->setObjectName(QStringLiteral("ErrorDialog"));
        m_errorDialog->setWindowTitle(tr("导入失败", "dialog title"));
        m_errorDialog->setFixedSize(400, 200);
        auto* column = new QVBoxLayout(m_errorDialog);
        // Read-only text that wraps anywhere: paths and parser messages can be long and unbroken.
        m_errorText = new QPlainTextEdit(m_errorDialog);
        m_errorText->setObjectName(QStringLiteral("ErrorText"));
        m_errorText->setReadOnly(true);
        m_errorText->setFrameShape(QFrame::NoFrame);
        m_errorText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_errorText->setAccessibleName(tr("错误信息"));
        m_errorText->viewport()->setAutoFillBackground(false);
        column->addWidget(m_errorText);
        auto* buttons = new QDialogButtonBox(m_errorDialog);
        QPushButton* ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("ErrorOkBtn"));
        ok->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, m_errorDialog, &QDialog::accept);
        column->addWidget(buttons);
    }
    m_errorText->setPlainText(message);
    m_errorText->setAccessibleDescription(message);
    setStatus(tr("导入失败", "status line"));
    showDialog(m_errorDialog);
    // Finds the button by the object name given above; the two must stay equal, or this calls
    // through a null pointer. With the focus here, Enter or Space closes the dialog.
    m_errorDialog->findChild<QPushButton*>(QStringLiteral("ErrorOkBtn"))->setFocus();
}

QFileDialog* MapEditorWindow::makeFileDialog(const QString& name, const QString& title,
                                             const QString& confirm, bool save,
                                             void (MapEditorWindow::*chosen)(const QString&)) {
    auto* dialog = new QFileDialog(this, title, QDir::currentPath());
    dialog->setObjectName(name);
    // A system dialog may ignore the button label, the size and the position that are set here and
    // in showDialog; Qt's own dialog follows them.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setLabelText(QFileDialog::Accept, confirm);
    dialog->setNameFilter(tr("JSON 文件 (*.json)"));
    if (save)
        dialog->setDefaultSuffix(QStringLiteral("json"));
    dialog->resize(600, 400);
    // Connects the choice to the given method of this window, which receives the path. Cancelling
    // emits nothing, so the map and the files stay untouched.
    connect(dialog, &QFileDialog::fileSelected, this, chosen);
    return dialog;
}

// Keeping the dialog lets it reopen in the folder last visited, and connects its signal just once;
// a second connection would import the file twice.
QFileDialog* MapEditorWindow::openImportDialog() {
    if (!m_importDialog)
        m_importDialog = makeFileDialog(QStringLiteral("ImportDialog"), QStringLiteral("Open a File"),
                                        tr("导入"), false, &MapEditorWindow::importFrom);
    showDialog(m_importDialog);
    return m_importDialog;
}

QFileDialog* MapEditorWindow::openExportDialog() {
    if (!m_exportDialog)
        m_exportDialog = makeFileDialog(QStringLiteral("ExportDialog"), tr("保存地图数据文件"), tr("导出"),
                                        true, &MapEditorWindow::exportTo);
    showDialog(m_exportDialog);
    return m_exportDialog;
}

// Centred over the editor; window-modal, so nothing waits in a nested event loop.
void MapEditorWindow::showDialog(QDialog* dialog) {
    // In screen coordinates, since a dialog is a window of its own. A 600 x 400 dialog gets its
    // corner 300 px left of the centre and 200 px above it.
    const QPoint centre = mapToGlobal(rect().center());
    dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
    dialog->open();
}

// No layout manages these children, so a new one must be placed here too. At 1920 x 1080 the top
// panel starts at x = 1700 and the bottom one at y = 1035.
void MapEditorWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
    m_topPanel->setGeometry(width() - kTopPanelWidth, 0, kTopPanelWidth, kTopPanelHeight);
    const int bottomWidth = std::max(kBottomPanelMinWidth, m_bottomPanel->sizeHint().width());
    m_bottomPanel->setGeometry((width() - bottomWidth) / 2, height() - kBottomPanelHeight, bottomWidth,
                               kBottomPanelHeight);
    m_status->setGeometry(0, kStatusTop, width(), kStatusHeight);
}

void MapEditorWindow::fitIntoScreen() {
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // The frame's thickness on each side: a 30 px title bar gives a top margin of 30. All zeros
    // mean that no frame is known yet, which moveEvent watches for.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    m_fitWithoutFrame = margins.isNull();
    // Starts from the full wanted size and not the current one, so a second fit does not shrink
    // the window further.
    setGeometry(fittedGeometry(QSize(1920, 1080), margins, where->availableGeometry()));
}

void MapEditorWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Runs once the frame shows up. fitIntoScreen clears the flag before it sets the geometry, so
    // the move it causes does not come back here, and later moves by the user are left alone.
    if (m_fitWithoutFrame && frameGeometry() != geometry())
        fitIntoScreen();
}

// With 1920 x 1080 wanted, margins of 1, 30, 1 and 1 (left, top, right, bottom) and a free area of
// 1920 x 1040 at (0, 0), the room is 1918 x 1009; the result has that size and starts at (1, 30).
QRect fittedGeometry(QSize wanted, QMargins frame, QRect available) {
    const QSize room = available.size().shrunkBy(frame);
    // A frame larger than the area leaves negative room; the size then stays at least 1 x 1, and
    // the max(0, ...) below keeps the frame's top left corner inside the area.
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(1, 1));
    const QSize outer = size.grownBy(frame);
    const int x = available.left() + std::max(0, (available.width() - outer.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - outer.height()) / 2);
    return QRect(QPoint(x + frame.left(), y + frame.top()), size);
}

QString startupMapPath() {
    QStringList candidates;
    if (!assetDirectory().isEmpty())
        candidates << assetPath(QString::fromLatin1(kMapFile));
    candidates << QDir::current().filePath(QString::fromLatin1(kMapFile));
    // The first regular file wins, and a folder of that name is passed over. The content is not
    // looked at here.
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate;
    return QString();
}

} // namespace rz::mapeditor
