#include "host/SqlHostService.h"

namespace rz {

SqlHostService::SqlHostService(QString directory, std::vector<Migration> migrations, QString url)
    : m_service(std::make_unique<SqlService>(std::move(directory), std::move(migrations))),
      m_url(std::move(url)) {}

void SqlHostService::initialize() {
    m_service->runSync([this] { m_service->load(m_url); });
}

} // namespace rz
