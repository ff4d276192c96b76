#include "core/Instant.h"

#include <QDateTime>

namespace rz {

QString instantFromMs(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

std::optional<qint64> msFromInstant(const QString& instant) {
    QDateTime dt = QDateTime::fromString(instant, Qt::ISODateWithMs);
    if (!dt.isValid())
        return std::nullopt;
    return dt.toMSecsSinceEpoch();
}

QString petTimestampFromMs(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString localDateKeyOf(qint64 ms, const QTimeZone& zone) {
    return QDateTime::fromMSecsSinceEpoch(ms, zone).date().toString(QStringLiteral("yyyy-MM-dd"));
}

qint64 startOfLocalDayMs(const QDate& date, const QTimeZone& zone) {
    return date.startOfDay(zone).toMSecsSinceEpoch();
}

} // namespace rz
