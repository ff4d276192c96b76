#pragma once

#include <QEvent>
#include <QObject>
#include <cstdio>
#include <ctime>

// Prints "first-paint <realtime ns>" once, after the watched window's first paint has been handled.
class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_done && event->type() == QEvent::Paint) {
            m_done = true;
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            std::printf("first-paint %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};
