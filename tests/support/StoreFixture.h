#pragma once

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "persistence/SqlService.h"
#include "persistence/SqliteStore.h"
#include "support/TestSupport.h"

#include <memory>

namespace rz::test {

// A migrated database in a temporary directory with a store over it and a fixed clock. `onSql` runs a
// function on the SQL thread, where stores and domain operations run.
class StoreFixture {
public:
    StoreFixture()
        : clock(ms("2024-05-01T08:30:00.000Z")),
          service(std::make_unique<SqlService>(dir.path(), appMigrations())),
          store(std::make_unique<SqliteStore>(*service, clock, QString::fromLatin1(AppConfig::databaseUrl))) {
    }

    template <class F> auto onSql(F&& f) { return service->runSync(std::forward<F>(f)); }
    Database& db() {
        return service->runSync([this]() -> Database& { return store->database(); });
    }
    SqlRows select(const QString& sql, const SqlValues& values = {}) {
        return onSql([&] { return store->database().select(sql, values); });
    }
    QVariant scalar(const QString& sql, const SqlValues& values = {}) {
        return onSql([&] { return store->database().scalar(sql, values); });
    }
    void exec(const QString& sql, const SqlValues& values = {}) {
        onSql([&] { store->database().execute(sql, values); });
    }

    TempDir dir;
    FixedClock clock;
    std::unique_ptr<SqlService> service;
    std::unique_ptr<SqliteStore> store;
};

} // namespace rz::test
