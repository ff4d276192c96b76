/*
 * Shows the scene through a camera, a centre point and a zoom that this class holds itself instead
 * of leaving them to Qt's scrolling. Panning, zooming and resizing end in applyCamera, which
 * derives the view's transform and position from those two values. Painting and cursor moves are
 * only announced through signals with scene points or cell steps.
 */
#include "MapCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace rz::mapeditor {

namespace {
// The camera may roam this far from the design space; the scene rectangle leaves room for it at any zoom.
constexpr double kCameraReach = 10000;
// At the camera's limit of 10000 this leaves 20000 units to the scene's edge; centerOn cannot go
// beyond that edge.
constexpr double kSceneReach = 30000;
constexpr double kKeyPanStep = 60; // screen pixels per arrow key press
} // namespace

MapCanvas::MapCanvas(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent) {
    setObjectName(QStringLiteral("MapView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt must not shift the view on a zoom or a resize, because applyCamera sets the position.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setDragMode(QGraphicsView::NoDrag);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setBackgroundBrush(QColor(0x4d, 0x4d, 0x4d));
    setSceneRect(-kSceneReach, -kSceneReach, 2 * kSceneReach, 2 * kSceneReach);
    setFocusPolicy(Qt::StrongFocus);
    applyCamera();
}

void MapCanvas::zoomBy(int steps) {
    const int next = std::clamp(m_zoomTenths + steps, kMinZoomTenths, kMaxZoomTenths);
    // At either limit nothing changes, so zoomChanged is not emitted.
    if (next == m_zoomTenths)
        return;
    m_zoomTenths = next;
    applyCamera();
    Q_EMIT zoomChanged();
}

void MapCanvas::setCamera(QPointF world) {
    m_camera = {std::clamp(world.x(), -kCameraReach, kCameraReach),
                std::clamp(world.y(), -kCameraReach, kCameraReach)};
    applyCamera();
}

void MapCanvas::applyCamera() {
    // The scale comes first, since centerOn works out its scroll position with the current
    // transform.
    setTransform(QTransform::fromScale(zoom(), zoom()));
    centerOn(m_camera);
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    Q_EMIT pointerUsed();
    if (event->button() == Qt::LeftButton) {
        m_painting = true;
        Q_EMIT paintRequested(mapToScene(event->position().toPoint()));
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        m_panning = true;
        m_lastPanPos = event->position();
    }
    event->accept();
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (m_panning) {
        const QPointF moved = event->position() - m_lastPanPos;
        m_lastPanPos = event->position();
        // Minus, so the scene follows the pointer: dragging 50 pixels right at zoom 2 moves the
        // camera 25 units left. It runs before the painting below, which then maps the pointer
        // with the new camera when both buttons are held.
        setCamera(m_camera - moved / zoom());
    }
    if (m_painting)
        Q_EMIT paintRequested(mapToScene(event->position().toPoint()));
    event->accept();
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_painting = false;
    else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
        m_panning = false;
    event->accept();
}

void MapCanvas::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels send parts of a step, 120 being a whole one. Three deltas of 50 add up
    // to 150: one step, with 30 kept for later.
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        zoomBy(steps); // away from the user zooms in
    event->accept();
}

void MapCanvas::keyPressEvent(QKeyEvent* event) {
    // Divided by the zoom, so a key press moves the picture 60 screen pixels at each zoom level.
    const double step = kKeyPanStep / zoom();
    const bool pan = event->modifiers().testFlag(Qt::ShiftModifier);
    struct Arrow {
        int key;
        int rows;
        int cols;
    };
    static constexpr Arrow kArrows[] = {
        {Qt::Key_Up, -1, 0}, {Qt::Key_Down, 1, 0}, {Qt::Key_Left, 0, -1}, {Qt::Key_Right, 0, 1}};
    for (const Arrow& a : kArrows) {
        if (event->key() != a.key)
            continue;
        if (pan) // on the screen: up, down, left, right
            setCamera(m_camera + QPointF(a.cols * step, a.rows * step));
        else
            Q_EMIT cursorStepRequested(a.rows, a.cols);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT cursorPaintRequested();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(1);
        break;
    case Qt::Key_Minus:
        zoomBy(-1);
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MapCanvas::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // With no resize anchor set, the camera point has to be centred again for the new size.
    applyCamera();
}

} // namespace rz::mapeditor
