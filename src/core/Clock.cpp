#include "core/Clock.h"

#include "core/Log.h"

#include <mutex>

namespace rz {

QTimeZone usableTimeZone(const QTimeZone& zone, qint64 nowMs) {
    if (zone.isValid())
        return zone;
    // A zone Qt does not know (a mistyped TZ, missing time zone data) would make every local day
    // empty. The C library's offset of this moment is the next best thing (UTC when it knows nothing).
    const int offset = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::LocalTime).offsetFromUtc();
    static std::once_flag logged;
    std::call_once(logged, [&] {
        const QByteArray id = zone.id().isEmpty() ? QTimeZone::systemTimeZoneId() : zone.id();
        qCWarning(lcHost).noquote() << "the system time zone" << QString::fromUtf8(id)
                                    << "is unknown; days follow the fixed UTC offset" << offset << "s";
    });
    return QTimeZone(offset);
}

qint64 SystemClock::nowMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

QTimeZone SystemClock::timeZone() const {
    return usableTimeZone(QTimeZone::systemTimeZone(), nowMs());
}

SystemClock& SystemClock::instance() {
    static SystemClock clock;
    return clock;
}

} // namespace rz
