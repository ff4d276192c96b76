#pragma once

#include "BlockedMap.h"

#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <array>

class QDialog;
class QFileDialog;
class QGraphicsPolygonItem;
class QGraphicsScene;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace rz::mapeditor {

class CellItem;
class MapCanvas;

// The map editor's window: the garden and the grid in a pannable, zoomable view, with the import and
// export buttons at the top right, the mode and reset buttons at the bottom and the status line on top,
// all fixed to the screen. A click on those controls never reaches the map.
class MapEditorWindow : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Paint, Erase };

    explicit MapEditorWindow(QWidget* parent = nullptr);
    ~MapEditorWindow() override;

    const BlockedMap& map() const { return m_map; }
    Mode mode() const { return m_mode; }
    MapCanvas* canvas() const { return m_canvas; }
    QString statusText() const;

    void setMode(Mode mode);
    // Replaces the map with the file's, or shows the error and keeps the map as it is.
    void importFrom(const QString& path);
    void exportTo(const QString& path);
    void resetMap();
    // Blocks or clears, by mode, the cell under a world position.
    void paintAt(QPointF world);

    // The keyboard's cell cursor, shown once the arrows are used.
    Cell cursorCell() const { return m_cursor; }
    void moveCursor(int rows, int cols);
    void paintAtCursor();

    // The file choosers (not blocking: the choice arrives through their fileSelected signal).
    QFileDialog* openImportDialog();
    QFileDialog* openExportDialog();

    // Fits the window, frame included, into the free area of the screen it opens on and centres it
    // there. The frame is known only once the window manager has framed the window: the first move
    // after that fits it again.
    void fitIntoScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void refreshControls();
    void setStatus(const QString& text);
    void showError(const QString& message);
    void redrawAll();
    void announceCursor();
    QFileDialog* makeFileDialog(const QString& name, const QString& title, const QString& confirm, bool save,
                                void (MapEditorWindow::*chosen)(const QString&));
    void showDialog(QDialog* dialog);

    BlockedMap m_map;
    Mode m_mode = Mode::Paint;
    QGraphicsScene* m_scene = nullptr;
    MapCanvas* m_canvas = nullptr;
    std::array<CellItem*, BlockedMap::ROWS * BlockedMap::COLS> m_cells{};
    Cell m_cursor{10, 10};
    QGraphicsPolygonItem* m_cursorItem = nullptr;
    QWidget* m_topPanel = nullptr;
    QWidget* m_bottomPanel = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_drawBtn = nullptr;
    QPushButton* m_eraseBtn = nullptr;
    QFileDialog* m_importDialog = nullptr;
    QFileDialog* m_exportDialog = nullptr;
    QDialog* m_errorDialog = nullptr;
    QPlainTextEdit* m_errorText = nullptr;
    bool m_fitWithoutFrame = false; // fitted before the frame was known
};

// The window's own rectangle (inside its frame) for a window that would be `wanted` large, framed by
// `frame`, on a screen whose free area is `available`: never larger than the area leaves room for,
// centred in it.
QRect fittedGeometry(QSize wanted, QMargins frame, QRect available);

// The map to open at start: beside the program's bundled assets, else in the working folder; empty
// when neither exists.
QString startupMapPath();

} // namespace rz::mapeditor
