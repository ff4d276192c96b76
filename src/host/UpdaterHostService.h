#pragma once

#include "host/HostService.h"

#include <memory>

namespace rz {

class UpdaterService;

// The updater as a host service: it keeps its place in the service order and stops a running unpack
// when the application quits.
class UpdaterHostService final : public HostService {
public:
    explicit UpdaterHostService(std::unique_ptr<UpdaterService> service);
    ~UpdaterHostService() override;
    QString name() const override { return QStringLiteral("updater"); }
    void aboutToQuit() override;
    UpdaterService& service() { return *m_service; }

private:
    std::unique_ptr<UpdaterService> m_service;
};

} // namespace rz
