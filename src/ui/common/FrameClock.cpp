#include "ui/common/FrameClock.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QWidget>

namespace rz {

// An endless animation: Qt's unified animation timer calls updateCurrentTime once per frame.
class FrameClock::Driver : public QAbstractAnimation {
public:
    Driver(FrameClock* owner) : QAbstractAnimation(owner), m_owner(owner) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override {
        if (m_owner->m_onFrame)
            m_owner->m_onFrame();
    }

private:
    FrameClock* m_owner;
};

FrameClock::FrameClock(QWidget* widget, std::function<void()> onFrame)
    : QObject(widget), m_widget(widget), m_onFrame(std::move(onFrame)), m_driver(new Driver(this)) {
    // Visibility of the whole window decides, so a hidden or minimised window costs nothing.
    widget->window()->installEventFilter(this);
    if (widget->window() != widget)
        widget->installEventFilter(this);
}

FrameClock::~FrameClock() {
    m_driver->stop();
}

void FrameClock::setWanted(bool wanted) {
    m_wanted = wanted;
    sync();
}

bool FrameClock::isTicking() const {
    return m_driver->state() == QAbstractAnimation::Running;
}

void FrameClock::sync() {
    const bool visible = m_widget && m_widget->isVisible() && !m_widget->window()->isMinimized();
    const bool run = m_wanted && visible;
    if (run && m_driver->state() != QAbstractAnimation::Running)
        m_driver->start();
    else if (!run && m_driver->state() != QAbstractAnimation::Stopped)
        m_driver->stop();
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
