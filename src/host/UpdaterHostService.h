#pragma once

#include "host/HostService.h"
#include "updates/UpdaterBackend.h"

#include <functional>
#include <memory>

namespace rz {

// The updater as a host service. It keeps its place in the service order, is the updater the pages use,
// and hands every call to the backend, which it makes on first use: by default from the updater module,
// so the network and archive libraries load after the window is up, when the start-up check runs. The
// host's hooks are kept until then. Where the module cannot be loaded, updating is unsupported (logged).
class UpdaterHostService final : public HostService, public UpdaterBackend {
public:
    // Makes the backend; null when there is none.
    using Loader = std::function<std::unique_ptr<UpdaterBackend>()>;
    explicit UpdaterHostService(Loader load = loadUpdaterModule);
    ~UpdaterHostService() override;

    QString name() const override { return QStringLiteral("updater"); }
    void aboutToQuit() override;

    bool supported() const override;
    void checkForUpdate(CheckDone done) override;
    void downloadAndInstall(const ReleaseInfo& release, EventSink onEvent, InstallDone done) override;
    std::optional<QString> restart() override;
    void setExitHandler(ExitHandler handler) override;
    void setBeforeInstall(BeforeInstall hook) override;
    void shutdown() override;

    // Whether the backend has been made (tests: start-up does not make it).
    bool loaded() const { return m_loaded; }

    static std::unique_ptr<UpdaterBackend> loadUpdaterModule();

private:
    UpdaterBackend* backend() const;

    Loader m_load;
    mutable bool m_loaded = false;
    mutable std::unique_ptr<UpdaterBackend> m_backend;
    ExitHandler m_exit;
    BeforeInstall m_beforeInstall;
};

} // namespace rz
