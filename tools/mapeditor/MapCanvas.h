#pragma once

#include <QGraphicsView>
#include <QPointF>

namespace rz::mapeditor {

// The editor's view of the garden: a camera (the world point at the view's centre) and a zoom of 0.2
// to 3.0 in steps of 0.1. The left button paints while pressed, the right or middle button drags the
// view, the wheel zooms about the view's centre. Keyboard: the arrows move a cell cursor (rows up and
// down, columns left and right) and Space or Enter paints at it; Shift with the arrows pans; + and -
// zoom.
class MapCanvas : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int kMinZoomTenths = 2;
    static constexpr int kMaxZoomTenths = 30;

    explicit MapCanvas(QGraphicsScene* scene, QWidget* parent = nullptr);

    double zoom() const { return m_zoomTenths / 10.0; }
    // Steps of 0.1, clamped to the limits.
    void zoomBy(int steps);
    QPointF camera() const { return m_camera; }
    void setCamera(QPointF world);

Q_SIGNALS:
    // The left button is down at this world position (pressed there, or moved there while held).
    void paintRequested(QPointF world);
    void zoomChanged();
    // Keyboard use: move the cell cursor by this (row, column) step; paint at the cursor.
    void cursorStepRequested(int rows, int cols);
    void cursorPaintRequested();
    // A mouse button went down: the keyboard cursor steps aside.
    void pointerUsed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyCamera();

    int m_zoomTenths = 10;
    QPointF m_camera{960, 540};
    bool m_panning = false;
    bool m_painting = false;
    QPointF m_lastPanPos;
    int m_wheelRemainder = 0; // high-resolution wheels send parts of a notch
};

} // namespace rz::mapeditor
