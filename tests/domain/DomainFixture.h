#pragma once

#include "domain/DomainContext.h"
#include "support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>
#include <deque>

namespace rz::test {

// Random draws given in advance; a test that runs out of them fails.
class ScriptedRandom final : public Random {
public:
    ScriptedRandom(std::initializer_list<double> draws = {}) : m_draws(draws) {}
    void push(double v) { m_draws.push_back(v); }
    double next() override;
    bool exhausted() const { return m_draws.empty(); }

private:
    std::deque<double> m_draws;
};

// A migrated database, a fixed clock and scripted random draws, with domain operations run on the SQL
// thread as pages run them.
class DomainFixture : public StoreFixture {
public:
    DomainFixture() : ctx{*store, clock, random} {}

    template <class Op> auto run(Op op) {
        return onSql([&] { return op(ctx); });
    }
    // Sets the clock to a local wall time ("2024-05-01 23:50:00.000") in the given zone.
    void setLocal(const char* wallTime, const QTimeZone& zone);
    qint64 localMs(const char* wallTime, const QTimeZone& zone) const;
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

    ScriptedRandom random;
    DomainContext ctx;
};

// Zones on both sides of Greenwich; New York also has summer time.
QTimeZone eastZone();
QTimeZone westZone();

} // namespace rz::test
