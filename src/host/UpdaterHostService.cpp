/*
 * Puts the separately loaded updater module behind a host service that also works without it. The
 * first operation that needs the backend loads it through the injected loader; the outcome, even a
 * failed one, is kept for the life of the service. Without a backend the operations report
 * "unsupported" through their usual results, so callers need no separate path.
 */
#include "host/UpdaterHostService.h"

#include "core/Log.h"
#include "core/Modules.h"

#include <QTimer>

namespace rz {

namespace {

// Why every operation fails where the updater module could not be loaded (logged once at the load).
QString unavailable() {
    return QStringLiteral("updater module unavailable");
}

} // namespace

UpdaterHostService::UpdaterHostService(Loader load) : m_load(std::move(load)) {}

UpdaterHostService::~UpdaterHostService() = default;

std::unique_ptr<UpdaterBackend> UpdaterHostService::loadUpdaterModule() {
    QString error;
    auto create = reinterpret_cast<UpdaterModuleFactory>(
        moduleFunction(updaterModuleName, updaterModuleFactory, &error));
    if (!create) {
        qCWarning(lcUpdates).noquote() << "updater module unavailable, self-update is off:" << error;
        return nullptr;
    }
    // The factory hands over a raw pointer, which the unique_ptr owns from here on.
    return std::unique_ptr<UpdaterBackend>(create());
}

UpdaterBackend* UpdaterHostService::backend() const {
    if (!m_loaded) {
        // Set before loading, so a failed load is not tried again on each call.
        m_loaded = true;
        if (m_load)
            m_backend = m_load();
        if (m_backend) {
            // Hands over hooks that were set before the backend existed.
            if (m_exit)
                m_backend->setExitHandler(m_exit);
            if (m_beforeInstall)
                m_backend->setBeforeInstall(m_beforeInstall);
        }
    }
    return m_backend.get();
}

void UpdaterHostService::aboutToQuit() {
    shutdown();
}

bool UpdaterHostService::supported() const {
    UpdaterBackend* b = backend();
    return b && b->supported();
}

void UpdaterHostService::checkForUpdate(CheckDone done) {
    if (UpdaterBackend* b = backend()) {
        b->checkForUpdate(std::move(done));
        return;
    }
    // Never from within the call, as from the backend.
    QTimer::singleShot(0, [done = std::move(done)] {
        done(std::nullopt, UpdateError{UpdateError::Kind::Unsupported, unavailable()});
    });
}

void UpdaterHostService::downloadAndInstall(const ReleaseInfo& release, EventSink onEvent, InstallDone done) {
    if (UpdaterBackend* b = backend()) {
        b->downloadAndInstall(release, std::move(onEvent), std::move(done));
        return;
    }
    QTimer::singleShot(0, [done = std::move(done)] {
        done(UpdateError{UpdateError::Kind::Unsupported, unavailable()});
    });
}

std::optional<QString> UpdaterHostService::restart() {
    if (UpdaterBackend* b = backend())
        return b->restart();
    return unavailable();
}

// Keeps the handler for a later load and passes it on if the backend exists, so it may be set
// before or after; setting it does not load the module.
void UpdaterHostService::setExitHandler(ExitHandler handler) {
    m_exit = std::move(handler);
    if (m_backend)
        m_backend->setExitHandler(m_exit);
}

void UpdaterHostService::setBeforeInstall(BeforeInstall hook) {
    m_beforeInstall = std::move(hook);
    if (m_backend)
        m_backend->setBeforeInstall(m_beforeInstall);
}

// Tests m_backend instead of calling backend(), which would load the module just to shut it down.
void UpdaterHostService::shutdown() {
    // Nothing to stop when no backend was ever made.
    if (m_backend)
        m_backend->shutdown();
}

} // namespace rz
