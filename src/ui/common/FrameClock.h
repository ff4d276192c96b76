#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

namespace rz {

// A per-window wake-up for a clock face. While wanted (a session is held) and the window is visible it
// calls the callback, then asks `nextChangeMs` how long nothing visible changes: for a positive answer
// one precise timer wakes it then; for 0 (an animation runs: the overdue blink and bounce) it calls back
// once per animation frame (Qt's animation timer, about the display rate). Hidden or not wanted, nothing
// ticks and no timer is armed. Without `nextChangeMs` every frame is delivered.
class FrameClock : public QObject {
    Q_OBJECT
public:
    FrameClock(QWidget* widget, std::function<void()> onFrame, std::function<qint64()> nextChangeMs = {});
    ~FrameClock() override;

    void setWanted(bool wanted);
    bool isWanted() const { return m_wanted; }
    // True while wake-ups are being delivered (by frames or by the timer).
    bool isTicking() const;
    // True while every display frame is delivered.
    bool isAnimating() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Driver;
    void sync();
    // One wake-up: the callback, then the next one planned.
    void wake();
    void plan();

    QPointer<QWidget> m_widget;
    std::function<void()> m_onFrame;
    std::function<qint64()> m_nextChange;
    Driver* m_driver;
    QTimer* m_timer;
    bool m_wanted = false;
    bool m_running = false;
};

} // namespace rz
