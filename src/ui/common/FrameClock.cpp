#include "ui/common/FrameClock.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace rz {

// An endless animation: Qt's unified animation timer calls updateCurrentTime once per frame.
class FrameClock::Driver : public QAbstractAnimation {
public:
    Driver(FrameClock* owner) : QAbstractAnimation(owner), m_owner(owner) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { m_owner->wake(); }

private:
    FrameClock* m_owner;
};

FrameClock::FrameClock(QWidget* widget, std::function<void()> onFrame, std::function<qint64()> nextChangeMs)
    : QObject(widget), m_widget(widget), m_onFrame(std::move(onFrame)), m_nextChange(std::move(nextChangeMs)),
      m_driver(new Driver(this)), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &FrameClock::wake);
    // Visibility of the whole window decides, so a hidden or minimised window costs nothing.
    widget->window()->installEventFilter(this);
    if (widget->window() != widget)
        widget->installEventFilter(this);
}

FrameClock::~FrameClock() {
    m_driver->stop();
    m_timer->stop();
}

void FrameClock::setWanted(bool wanted) {
    m_wanted = wanted;
    sync();
}

bool FrameClock::isTicking() const {
    return isAnimating() || m_timer->isActive();
}

bool FrameClock::isAnimating() const {
    return m_driver->state() == QAbstractAnimation::Running;
}

void FrameClock::sync() {
    const bool visible = m_widget && m_widget->isVisible() && !m_widget->window()->isMinimized();
    m_running = m_wanted && visible;
    if (!m_running) {
        m_driver->stop();
        m_timer->stop();
    } else if (!isTicking()) {
        // Coming into view (or wanted again): a wake-up on the next turn brings the face up to date.
        m_timer->start(0);
    }
}

void FrameClock::wake() {
    if (m_onFrame)
        m_onFrame();
    // The callback may have stopped the clock.
    if (m_running)
        plan();
}

void FrameClock::plan() {
    const qint64 wait = m_nextChange ? m_nextChange() : 0;
    if (wait <= 0) {
        m_timer->stop();
        if (m_driver->state() != QAbstractAnimation::Running)
            m_driver->start();
        return;
    }
    m_driver->stop();
    m_timer->start(int(std::min<qint64>(wait, 3600 * 1000)));
}

bool FrameClock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        // After the event has been handled, so isVisible() already tells the new state.
        QMetaObject::invokeMethod(this, &FrameClock::sync, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rz
