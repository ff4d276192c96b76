#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace rz {

// A per-window frame callback. While wanted (a session is held) and the window is visible it calls the
// callback once per animation frame (Qt's animation timer, about the display rate); otherwise nothing
// ticks and no timer is armed.
class FrameClock : public QObject {
    Q_OBJECT
public:
    FrameClock(QWidget* widget, std::function<void()> onFrame);
    ~FrameClock() override;

    void setWanted(bool wanted);
    bool isWanted() const { return m_wanted; }
    // True while frames are being delivered.
    bool isTicking() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Driver;
    void sync();

    QPointer<QWidget> m_widget;
    std::function<void()> m_onFrame;
    Driver* m_driver;
    bool m_wanted = false;
};

} // namespace rz
