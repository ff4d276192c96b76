#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace rz {

// Where "now" comes from. Instants are UTC; days are dates in the clock's local time zone.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0; // milliseconds since the Unix epoch, UTC
    virtual QTimeZone timeZone() const = 0;

    QDateTime nowUtc() const { return QDateTime::fromMSecsSinceEpoch(nowMs(), QTimeZone::utc()); }
};

// The zone itself when it is valid; otherwise a fixed zone at the machine's current UTC offset (logged
// once per process).
QTimeZone usableTimeZone(const QTimeZone& zone, qint64 nowMs);

// The machine's clock and time zone.
class SystemClock final : public Clock {
public:
    qint64 nowMs() const override;
    QTimeZone timeZone() const override;
    static SystemClock& instance();
};

// A clock that only moves when told to; for tests, benchmarks and snapshots.
class FixedClock final : public Clock {
public:
    explicit FixedClock(qint64 ms = 0, QTimeZone zone = QTimeZone::utc())
        : m_ms(ms), m_zone(std::move(zone)) {}
    qint64 nowMs() const override { return m_ms; }
    QTimeZone timeZone() const override { return m_zone; }
    void setMs(qint64 ms) { m_ms = ms; }
    void advanceMs(qint64 ms) { m_ms += ms; }
    void setTimeZone(QTimeZone zone) { m_zone = std::move(zone); }

private:
    qint64 m_ms;
    QTimeZone m_zone;
};

} // namespace rz
