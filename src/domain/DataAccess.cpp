#include "domain/DataAccess.h"

#include "persistence/SqliteStore.h"

#include <sqlite3.h>

namespace rz {

DomainContext& DataAccess::State::get() {
    if (!context) {
        store = std::make_unique<SqliteStore>(sql, clock, url);
        context.emplace(DomainContext{*store, clock, random});
    }
    return *context;
}

qint64 DataAccess::State::changeCount() const {
    const Database* db = sql.opened(url);
    return db && db->handle() ? sqlite3_total_changes64(db->handle()) : -1;
}

StoreWrites& StoreWrites::instance() {
    // Lives on the application's thread, wherever it is first asked for, so that its signal is
    // delivered there.
    static StoreWrites* writes = [] {
        auto* made = new StoreWrites;
        if (auto* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *writes;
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
