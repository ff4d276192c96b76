#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Prints "first-paint <realtime ns> <peak resident kB>" once, when the watched window's first paint has
// been handled and flushed to the screen (the peak as the kernel counts it, VmHWM). With
// `exitAfterPaint` the process then ends at once (no tear-down), so a whole-process timing of the
// program is its time from exec to first paint. With `quitAfterPaint` it then quits the normal way
// instead (its event loop ends, everything is torn down): a program with a database leaves it as a
// closed program does, so the next start finds what a real next start finds (an abrupt end leaves the
// write-ahead log behind, which the next start must first read through).
class FirstPaintProbe : public QObject {
public:
    enum class After { Stay, Exit, Quit };
    explicit FirstPaintProbe(bool exitAfterPaint = false)
        : m_after(exitAfterPaint ? After::Exit : After::Stay) {}
    explicit FirstPaintProbe(After after) : m_after(after) {}

    // The peak resident set as the kernel counts it (VmHWM), in kB.
    static long peakResidentKb() {
        long kb = -1;
        if (FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status))
                if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
                    break;
            std::fclose(status);
        }
        return kb;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_done && event->type() == QEvent::Paint) {
            m_done = true;
            // Once this paint (and the rest of the window's) has been handled and flushed.
            QTimer::singleShot(0, this, [this] {
                timespec ts{};
                clock_gettime(CLOCK_REALTIME, &ts);
                std::printf("first-paint %lld %ld\n",
                            static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec, peakResidentKb());
                std::fflush(stdout);
                if (m_after == After::Exit)
                    std::_Exit(0);
                if (m_after == After::Quit)
                    QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    After m_after = After::Stay;
    bool m_done = false;
};
