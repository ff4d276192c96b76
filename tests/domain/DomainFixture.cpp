/*
 * Hands out scripted random draws in order and turns local wall times into instants.
 */
#include "DomainFixture.h"

#include <gtest/gtest.h>

namespace rz::test {

double ScriptedRandom::next() {
    if (m_draws.empty()) {
        // This records a failure without stopping the test, so a value must still be returned.
        ADD_FAILURE() << "unexpected random draw";
        return 0.0;
    }
    const double v = m_draws.front();
    m_draws.pop_front();
    return v;
}

qint64 DomainFixture::localMs(const char* wallTime, const QTimeZone& zone) const {
    QDateTime dt =
        QDateTime::fromString(QString::fromLatin1(wallTime), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    EXPECT_TRUE(dt.isValid()) << wallTime;
    // Keeps the wall time and changes just the zone: 22:00 on 1 May in New York becomes 02:00 UTC
    // on 2 May.
    dt.setTimeZone(zone);
    return dt.toMSecsSinceEpoch();
}

void DomainFixture::setLocal(const char* wallTime, const QTimeZone& zone) {
    clock.setTimeZone(zone);
    clock.setMs(localMs(wallTime, zone));
}

QTimeZone eastZone() {
    return QTimeZone("Asia/Shanghai");
}

QTimeZone westZone() {
    return QTimeZone("America/New_York");
}

} // namespace rz::test
