/*
 * Converts between epoch milliseconds and the texts used for instants, pet times, durations and
 * local dates. Stored instants have their own strict reader that does the calendar arithmetic
 * itself, while the other conversions go through Qt's date classes.
 */
#include "core/Instant.h"

#include <QDateTime>
#include <algorithm>

namespace rz {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    // Years are counted from 1 March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01.
    // For 1970-01-01 itself, era 4 and day 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

} // namespace

std::optional<qint64> msFromStoredInstant(std::string_view t) {
    const auto length = t.size();
    auto digits = [t](int at, int count) {
        int v = 0;
        for (int i = at; i < at + count; ++i) {
            // The -1 for a non-digit fails the range checks below, so no separate error path is
            // needed.
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    // The length is tested first, which keeps every index below in bounds.
    if (length == 24 && t[4] == '-' && t[7] == '-' && t[10] == 'T' && t[13] == ':' && t[16] == ':' &&
        t[19] == '.' && t[23] == 'Z') {
        const int y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2), h = digits(11, 2),
                  mi = digits(14, 2), s = digits(17, 2), ms = digits(20, 3);
        static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        // The month is checked before it indexes the table. February allows 29 there, and the leap
        // test then rejects it in common years.
        if (y >= 0 && mo >= 1 && mo <= 12 && d >= 1 && d <= monthDays[mo - 1] &&
            (mo != 2 || d < 29 || leap) && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60 &&
            ms >= 0)
            return ((daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 24 + h) * 60 +
                    mi) *
                       60000 +
                   s * 1000 + ms;
    }
    return std::nullopt;
}

QString minutesSecondsText(qint64 seconds) {
    seconds = std::max<qint64>(seconds, 0);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString instantFromMs(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

std::optional<qint64> msFromInstant(const QString& instant) {
    // More lenient than the stored form: other ISO texts pass, and one without a zone suffix is
    // taken as local time.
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
