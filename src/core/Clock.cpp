#include "core/Clock.h"

namespace rz {

qint64 SystemClock::nowMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

QTimeZone SystemClock::timeZone() const {
    return QTimeZone::systemTimeZone();
}

SystemClock& SystemClock::instance() {
    static SystemClock clock;
    return clock;
}

} // namespace rz
