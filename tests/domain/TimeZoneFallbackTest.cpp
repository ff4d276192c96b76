#include "core/Clock.h"
#include "core/Instant.h"
#include "domain/FocusSessions.h"

#include <QDateTime>
#include <ctime>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// Sets TZ for one test and puts the old value back.
class ScopedTz {
public:
    explicit ScopedTz(const char* value) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
        qputenv("TZ", value);
        tzset();
    }
    ~ScopedTz() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(TimeZoneFallback, AnUnknownSystemZoneStillGivesEveryInstantADay) {
    const ScopedTz typo("Europe/Pariss");
    const SystemClock& clock = SystemClock::instance();
    const QTimeZone zone = clock.timeZone();
    ASSERT_TRUE(zone.isValid());
    // The C library reads an unknown name as UTC, and so do we.
    EXPECT_EQ(zone.offsetFromUtc(QDateTime::currentDateTimeUtc()), 0);
    const QString today = todayKey(clock);
    EXPECT_EQ(today, QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate));
    const InstantRange range = localDayRange(QDate::fromString(today, Qt::ISODate), zone);
    EXPECT_EQ(*msFromInstant(range.to) - *msFromInstant(range.from), 24 * 3600 * 1000);
}

TEST(TimeZoneFallback, KeepsAValidZoneAndOtherwiseFollowsTheCurrentOffset) {
    const QTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(usableTimeZone(berlin, 0), berlin);
    const ScopedTz posix("XST-3"); // a POSIX rule: three hours ahead, unknown to Qt by name
    const QTimeZone fallback = usableTimeZone(QTimeZone(), QDateTime::currentMSecsSinceEpoch());
    ASSERT_TRUE(fallback.isValid());
    EXPECT_EQ(fallback.offsetFromUtc(QDateTime::currentDateTimeUtc()), 3 * 3600);
}
