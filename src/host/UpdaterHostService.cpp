#include "host/UpdaterHostService.h"

#include "updates/UpdaterService.h"

namespace rz {

UpdaterHostService::UpdaterHostService(std::unique_ptr<UpdaterService> service)
    : m_service(std::move(service)) {}

UpdaterHostService::~UpdaterHostService() = default;

void UpdaterHostService::aboutToQuit() {
    m_service->shutdown();
}

} // namespace rz
