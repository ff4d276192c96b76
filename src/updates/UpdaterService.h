#pragma once

#include "updates/MinisignVerifier.h"
#include "updates/UpdaterBackend.h"
#include "updates/UpdaterSettings.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QNetworkAccessManager;

namespace rz {

// The host's updater: release check, signed download and installation. Network transfers run on the
// owning (UI) thread's event loop; the signature check, unpacking and folder swap run on a worker thread
// whose result is posted back. Results and events arrive on the owning thread.
class UpdaterService final : public QObject, public UpdaterBackend {
    Q_OBJECT
public:
    explicit UpdaterService(UpdaterSettings settings = UpdaterSettings::fromBuild(),
                            QObject* parent = nullptr);
    ~UpdaterService() override;

    void shutdown() override;

    // False for a build without an endpoint or a usable key, and for a copy that cannot replace itself
    // (on Linux anything but a portable bundle: a build tree or a system install).
    bool supported() const override;
    void checkForUpdate(CheckDone done) override;
    void downloadAndInstall(const ReleaseInfo& release, EventSink onEvent, InstallDone done) override;
    std::optional<QString> restart() override;

    // Without an exit handler, the application's event loop is left with status 0.
    void setExitHandler(ExitHandler handler) override { m_exit = std::move(handler); }
    // Starts the given program as a new detached process; false when it could not be started.
    // Tests replace it so that nothing is really started.
    using Launcher = std::function<bool(const QString& program)>;
    void setLauncher(Launcher launcher) { m_launch = std::move(launcher); }

    // The hook runs on the worker thread.
    void setBeforeInstall(BeforeInstall hook) override { m_beforeInstall = std::move(hook); }

    const UpdaterSettings& settings() const { return m_settings; }

private:
    void fail(InstallDone done, UpdateError error);
    void runInstall(const ReleaseInfo& release, const QString& packagePath, InstallDone done);
    void joinWorker();

    UpdaterSettings m_settings;
    std::optional<MinisignPublicKey> m_key;
    QNetworkAccessManager* m_network;
    ExitHandler m_exit;
    Launcher m_launch;
    BeforeInstall m_beforeInstall;
    bool m_installing = false;
    InstallDone m_installDone;
    std::thread m_worker;
    std::shared_ptr<std::atomic_bool> m_cancel;
};

} // namespace rz
