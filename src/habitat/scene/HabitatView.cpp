#include "habitat/scene/HabitatView.h"

#include "habitat/UnitController.h"
#include "habitat/scene/HabitatScene.h"
#include "habitat/scene/SceneItems.h"
#include "habitat/store/DBManager.h"
#include "habitat/store/DataManager.h"
#include "habitat/store/InitDB.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace rz {

namespace {
const QRectF kDesignRect(0, 0, HabitatScene::DESIGN_WIDTH, HabitatScene::DESIGN_HEIGHT);
// A frame after a stall (a busy machine, a debugger) is not allowed to leap further than this.
constexpr double kLongestFrame = 10.0;
// Up to this many pets a frame repaints one rectangle around every change.
constexpr size_t kFewPets = 12;
// Behind the garden picture's edge inside the design space: its own meadow colour.
const QColor kGroundColor(0x7F, 0xB5, 0x60);
// Pets' names are never shown smaller than this many pixels of the screen.
constexpr double kLabelMinScreenPixels = 14.0;
} // namespace

// An endless animation: Qt's animation timer calls updateCurrentTime once per display frame.
class HabitatView::Driver : public QAbstractAnimation {
public:
    explicit Driver(HabitatView* view) : QAbstractAnimation(view), m_view(view) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { m_view->frame(); }

private:
    HabitatView* m_view;
};

HabitatView::HabitatView(Options options, QWidget* parent)
    : QGraphicsView(parent), m_options(std::move(options)), m_driver(new Driver(this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(Qt::black);
    setAlignment(Qt::AlignCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(MinimalViewportUpdate);
    setCacheMode(CacheBackground);
    setTransformationAnchor(AnchorViewCenter);
    setResizeAnchor(AnchorViewCenter);
    setInteractive(false);
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QCoreApplication::translate("rz::HabitatView", "宠物家园"));
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &HabitatView::frame);
    viewport()->installEventFilter(this);
    setLabelFontFamilies(m_options.labelFamilies);
    keepPicturesOutOfHeaps();
    // The garden is fitted, never scrolled: the view's own keyboard and wheel scrolling stay off.
    installEventFilter(this);

    // The document "loads" once the widget exists in the event loop; the page answers with its pets.
    QMetaObject::invokeMethod(this, &HabitatView::loaded, Qt::QueuedConnection);
    if (!m_options.embedder) {
        m_startQueued = true;
        QMetaObject::invokeMethod(this, &HabitatView::startScene, Qt::QueuedConnection);
    }
}

HabitatView::~HabitatView() {
    m_driver->stop();
    m_wake.stop();
    if (m_scene) {
        setScene(nullptr);
        delete m_scene;
        m_scene = nullptr;
        habitat::DataManager::close();
        // The garden has been left: its frames and their scaled copies go with it.
        releaseHabitatPictures();
    }
}

void HabitatView::postMessage(const QByteArray& message, const QObject* origin) {
    if (!m_options.embedder || origin != m_options.embedder || m_scene)
        return;
    if (m_gate.receive(message) && !m_startQueued) {
        m_startQueued = true;
        QMetaObject::invokeMethod(this, &HabitatView::startScene, Qt::QueuedConnection);
    }
}

void HabitatView::startScene() {
    if (m_scene)
        return;
    // From here on the loader no longer listens.
    m_gate.dispose();
    // One store per scene: whatever an earlier scene left behind is closed first.
    using habitat::DataStoreManager;
    DataStoreManager::close();
    if (m_options.mode == DataStoreManager::Mode::Web) {
        // The store reads the list the gate has parsed: the message's text is not written out again.
        DataStoreManager::configure(DataStoreManager::Mode::Web,
                                    [pets = m_gate.pets()]() -> std::optional<Json> { return pets; });
    } else {
        DataStoreManager::configure(DataStoreManager::Mode::Local, {}, m_options.databasePath);
    }
    habitat::DataManager::start();
    // InitDB: only where the scene keeps its own database.
    if (m_options.mode == DataStoreManager::Mode::Local)
        habitat::InitDB::run(m_options.databasePath);
    m_db = std::make_unique<habitat::DBManager>();

    m_scene = new HabitatScene(m_options.random, this);
    m_scene->build();
    setScene(m_scene);
    setSceneRect(kDesignRect);
    fit();
    m_spawnQueued = true;
    Q_EMIT sceneStarted();
    // Not visible yet: the pets come with the first paint all the same.
    if (!isVisible())
        QMetaObject::invokeMethod(this, &HabitatView::spawnPets, Qt::QueuedConnection);
}

void HabitatView::spawnPets() {
    if (!m_scene || m_spawned)
        return;
    m_spawnQueued = false;
    m_spawned = true;
    m_scene->spawn(*m_db);
    // A few pets: one rectangle around what changed is repainted per frame, which is cheaper than
    // clipping to the several small ones (Qt then blends span by span on its thread pool). Many pets:
    // that rectangle would be most of the garden, so only the changed areas are repainted.
    setViewportUpdateMode(m_scene->unitManager().spawned_units().size() <= kFewPets
                              ? BoundingRectViewportUpdate
                              : MinimalViewportUpdate);
    refreshAccessibleText();
    m_clock.invalidate();
    schedule();
    Q_EMIT petsSpawned();
}

bool HabitatView::viewportEvent(QEvent* event) {
    const bool handled = QGraphicsView::viewportEvent(event);
    // The garden has been painted: now the unit manager reads the pets.
    if (event->type() == QEvent::Paint && m_spawnQueued) {
        m_spawnQueued = false;
        QMetaObject::invokeMethod(this, &HabitatView::spawnPets, Qt::QueuedConnection);
    }
    return handled;
}

void HabitatView::fit() {
    const QSize area = viewport()->size();
    if (area.isEmpty())
        return;
    const double s = std::min(area.width() / kDesignRect.width(), area.height() / kDesignRect.height());
    setTransform(QTransform::fromScale(s, s));
    centerOn(kDesignRect.center());
    if (m_scene)
        m_scene->setLabelScale(kLabelMinScreenPixels / (UnitVisuals::LABEL_FONT_SIZE * s));
    resetCachedContent();
}

void HabitatView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fit();
}

bool HabitatView::isTicking() const {
    return m_driver->state() == QAbstractAnimation::Running;
}

void HabitatView::frame() {
    // Starting the driver delivers a frame at once; that frame is this one.
    if (!m_scene || !m_spawned || m_inFrame)
        return;
    m_inFrame = true;
    double dt = 0.0;
    if (m_clock.isValid())
        dt = std::min(kLongestFrame, m_clock.nsecsElapsed() / 1e9);
    m_clock.start();
    m_scene->step(dt);
    schedule();
    m_inFrame = false;
}

void HabitatView::advance(double dt) {
    if (!m_scene || !m_spawned)
        return;
    m_scene->step(dt);
    m_clock.start();
    schedule();
}

void HabitatView::schedule() {
    QWidget* w = window();
    if (w != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = w;
        if (w && w != this)
            w->installEventFilter(this);
    }
    const bool visible = isVisible() && w && !w->isMinimized();
    if (!m_scene || !m_spawned || !visible) {
        m_driver->stop();
        m_wake.stop();
        // Time spent unseen is not played back.
        m_clock.invalidate();
        return;
    }
    if (!m_clock.isValid())
        m_clock.start();
    if (m_scene->animating()) {
        m_wake.stop();
        if (m_driver->state() != QAbstractAnimation::Running)
            m_driver->start();
        return;
    }
    m_driver->stop();
    const double wait = m_scene->secondsUntilDecision();
    if (!std::isfinite(wait)) {
        m_wake.stop();
        return;
    }
    const double elapsed = m_clock.nsecsElapsed() / 1e9;
    m_wake.start(int(std::ceil(std::max(0.0, wait - elapsed) * 1000)));
}

void HabitatView::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    QMetaObject::invokeMethod(this, &HabitatView::schedule, Qt::QueuedConnection);
}

void HabitatView::hideEvent(QHideEvent* event) {
    QGraphicsView::hideEvent(event);
    // Stops at once; looked at again once the hiding is complete.
    m_driver->stop();
    m_wake.stop();
    m_clock.invalidate();
    QMetaObject::invokeMethod(this, &HabitatView::schedule, Qt::QueuedConnection);
}

bool HabitatView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    if (watched == this && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            event->ignore();
            return true;
        default:
            break;
        }
    }
    if (watched == m_watchedWindow) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            // After the event has been handled, so that visibility already tells the new state.
            QMetaObject::invokeMethod(this, &HabitatView::schedule, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QGraphicsView::eventFilter(watched, event);
}

void HabitatView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_scene || !m_spawned) {
        event->ignore();
        return;
    }
    m_scene->press(mapToScene(event->position().toPoint()));
    event->accept();
    refreshAccessibleText();
    schedule();
}

// Releases, other buttons and motion do nothing in the garden.
void HabitatView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void HabitatView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void HabitatView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click is a second press.
    mousePressEvent(event);
}

void HabitatView::drawBackground(QPainter* painter, const QRectF& rect) {
    // Painted once per size into the view's background cache (an opaque picture), which each repaint
    // then copies: the surroundings where the view is of another shape than the design space, the
    // meadow behind the garden's edge, the garden and the grass.
    painter->fillRect(rect.intersected(kDesignRect), kGroundColor);
    HabitatScene::paintSurroundings(painter, rect, m_scene ? &m_scene->edgeBlend() : nullptr);
    if (m_scene)
        m_scene->paintGround(painter);
}

void HabitatView::setTestNodeVisible(bool visible) {
    if (m_scene && m_scene->testNode())
        m_scene->testNode()->setVisible(visible);
}

bool HabitatView::isTestNodeVisible() const {
    return m_scene && m_scene->testNode() && m_scene->testNode()->isVisible();
}

void HabitatView::refreshAccessibleText() {
    // What the garden paints, as text: each pet with its stage, and the one selected.
    QStringList pets;
    if (m_scene) {
        for (const auto& unit : m_scene->unitManager().spawned_units()) {
            //: A pet in the garden and its stage
            QString text = QCoreApplication::translate("rz::HabitatView", "%1（%2）")
                               .arg(unit->display_name(), UnitController::stage_label(unit->stage()));
            if (unit->selected())
                text = QCoreApplication::translate("rz::HabitatView", "%1，已选中").arg(text);
            pets << text;
        }
    }
    //: Between the pets of a list
    const QString separator = QCoreApplication::translate("rz::HabitatView", "、");
    setAccessibleDescription(
        pets.isEmpty()
            ? QCoreApplication::translate("rz::HabitatView", "家园里还没有宠物。")
            : QCoreApplication::translate("rz::HabitatView", "家园里的宠物：%1").arg(pets.join(separator)));
}

} // namespace rz
