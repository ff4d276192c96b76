#include "host/SqlHostService.h"

#include "core/Clock.h"
#include "persistence/SqliteStore.h"

namespace rz {

SqlHostService::SqlHostService(QString directory, std::vector<Migration> migrations, QString url)
    : m_service(std::make_unique<SqlService>(std::move(directory), std::move(migrations))),
      m_url(std::move(url)) {}

void SqlHostService::initialize() {
    // The schema is current, the settings are seeded and "initialized_at" is stamped before any window.
    m_service->runSync([this] {
        m_service->load(m_url);
        SqliteStore(*m_service, SystemClock::instance(), m_url).ensureInitialized();
    });
}

} // namespace rz
