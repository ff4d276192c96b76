#include "host/SqlHostService.h"

#include "core/Clock.h"
#include "persistence/SqliteStore.h"

namespace rz {

SqlHostService::SqlHostService(QString directory, std::vector<Migration> migrations, QString url)
    : m_service(std::make_unique<SqlService>(std::move(directory), std::move(migrations))),
      m_url(std::move(url)) {}

void SqlHostService::initialize() {
    // The schema is current, the settings are seeded and "initialized_at" is stamped before any window.
    // The indexes are left to the first domain operation: built for the first time on a long history
    // they would hold the window back.
    auto task = std::make_shared<std::packaged_task<void()>>([service = m_service.get(), url = m_url] {
        service->load(url);
        SqliteStore(*service, SystemClock::instance(), url).ensureInitializedExceptIndexes();
    });
    m_ready = task->get_future();
    m_service->post([task] { (*task)(); });
}

void SqlHostService::waitUntilReady() {
    if (m_ready.valid())
        m_ready.get();
}

} // namespace rz
