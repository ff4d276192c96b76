#include "domain/DataAccess.h"

#include "persistence/SqliteStore.h"

namespace rz {

DomainContext& DataAccess::State::get() {
    if (!context) {
        store = std::make_unique<SqliteStore>(sql, clock, url);
        context.emplace(DomainContext{*store, clock, random});
    }
    return *context;
}

DataAccess::DataAccess(SqlService& sql, QString databaseUrl, const Clock& clock, Random& random,
                       QObject* parent)
    : QObject(parent), m_sql(sql), m_clock(clock),
      m_state(
          std::make_shared<State>(State{sql, std::move(databaseUrl), clock, random, nullptr, std::nullopt})) {
}

DataAccess::~DataAccess() {
    // The store is released on the SQL thread, after every job already queued for it.
    m_sql.post([state = std::move(m_state)]() mutable { state.reset(); });
}

} // namespace rz
