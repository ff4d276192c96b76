/*
 * Checks for a release, downloads and installs it, and starts the program again, with one
 * installation at a time. A check fetches the manifest and passes the verdict to its callback. An
 * installation first downloads into a temporary file, then a worker thread verifies the signature,
 * runs the hook and replaces the program or starts the installer; the result is posted back to the
 * service's thread. m_installing and m_installDone are touched only there, while the worker uses
 * copies and the shared cancel flag. A hook from setBeforeInstall counts only if it is set before
 * the download ends.
 */
#include "updates/UpdaterService.h"

#include "core/Log.h"
#include "updates/BundleInstaller.h"
#include "updates/HttpsFetch.h"
#include "updates/ReleaseManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>
#include <utility>

namespace rz {

// With an empty endpoint the key is not even parsed; m_key stays empty and supported() returns
// false.
UpdaterService::UpdaterService(UpdaterSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_network(new QNetworkAccessManager(this)),
      m_cancel(std::make_shared<std::atomic_bool>(false)) {
    if (!m_settings.endpoint.isEmpty()) {
        QString error;
        m_key = MinisignPublicKey::fromBase64Line(m_settings.publicKey, &error);
        // A broken key must not keep the application from starting; it only loses self-update.
        if (!m_key)
            qCCritical(lcUpdates).noquote() << "update public key unusable, self-update is off:" << error;
    }
    m_launch = [](const QString& program) { return QProcess::startDetached(program, {}); };
}

// The flag is raised before joining so that a running unpack can stop early. The join itself is
// required: destroying a std::thread that is still joinable terminates the process.
UpdaterService::~UpdaterService() {
    m_cancel->store(true);
    joinWorker();
}

// Blocks until the worker has ended. Nothing lowers the flag again, so a bundle installation begun
// later would receive it already set.
void UpdaterService::shutdown() {
    m_cancel->store(true);
    joinWorker();
}

// joinable() is false before the first installation and after a join, so repeated calls are
// harmless.
void UpdaterService::joinWorker() {
    if (m_worker.joinable())
        m_worker.join();
}

bool UpdaterService::supported() const {
    // Passing this test also guarantees that runInstall may dereference m_key.
    if (m_settings.endpoint.isEmpty() || !m_key)
        return false;
#ifdef Q_OS_WIN
    return true;
#else
    // Finding a release that could never be installed would only lead to a failing dialog.
    return !m_settings.installDir.isEmpty();
#endif
}

void UpdaterService::checkForUpdate(CheckDone done) {
    if (!supported()) {
        // The zero timer delivers the answer after this call has returned, as Updater promises;
        // with `this` as context it is dropped if the service is destroyed first.
        QTimer::singleShot(0, this, [done] {
            done(std::nullopt,
                 UpdateError{UpdateError::Kind::Unsupported, QStringLiteral("No update endpoint.")});
        });
        return;
    }
    // No target file is given here, unlike for the package, and the manifest is read from body()
    // afterwards.
    auto* fetch = new HttpsFetch(*m_network, m_settings.endpoint,
                                 {m_settings.maxManifestBytes, m_settings.stallTimeoutMs,
                                  m_settings.manifestTimeoutMs, m_settings.ssl},
                                 nullptr, this);
    fetch->onDone = [this, fetch, done](const QString& error) {
        // Deletion must wait for the event loop, because this lambda is stored in the fetch and is
        // still running.
        fetch->deleteLater();
        if (!error.isEmpty())
            return done(std::nullopt, UpdateError{UpdateError::Kind::Network, error});
        const ManifestOutcome outcome =
            evaluateReleaseManifest(fetch->body(), m_settings.platformKey, m_settings.currentVersion);
        if (const auto* problem = std::get_if<QString>(&outcome))
            return done(std::nullopt, UpdateError{UpdateError::Kind::Manifest, *problem});
        if (const auto* release = std::get_if<ReleaseInfo>(&outcome))
            return done(*release, std::nullopt);
        // Neither a problem nor a release: the check succeeded and there is nothing to install.
        done(std::nullopt, std::nullopt);
    };
    fetch->start();
}

void UpdaterService::fail(InstallDone done, UpdateError error) {
    QTimer::singleShot(0, this, [done = std::move(done), error] { done(error); });
}

void UpdaterService::downloadAndInstall(const ReleaseInfo& release, EventSink onEvent, InstallDone done) {
    if (!supported())
        return fail(done,
                    {UpdateError::Kind::Unsupported, QStringLiteral("This copy cannot update itself.")});
    if (m_installing)
        return fail(done, {UpdateError::Kind::Other, QStringLiteral("An installation is already running.")});
    // Set before the transfer starts, so a second call is refused during both download and
    // installation. Each way out has to clear it again, or later installations would all be
    // refused.
    m_installing = true;

    // The package waits in a private temporary file until it has been verified.
    auto package =
        std::make_shared<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("rororoz-package-XXXXXX")));
    if (!package->open()) {
        m_installing = false;
        return fail(done, {UpdateError::Kind::Other, QStringLiteral("Cannot create a temporary file.")});
    }
    // The fetch gets only a raw pointer to the file; the shared pointer captured by onDone keeps
    // the file alive during the transfer.
    auto* fetch = new HttpsFetch(
        *m_network, release.url,
        {m_settings.maxPackageBytes, m_settings.stallTimeoutMs, m_settings.packageTimeoutMs, m_settings.ssl},
        package.get(), this);
    fetch->onStarted = [onEvent](std::optional<qint64> length) {
        onEvent({DownloadEvent::Kind::Started, length, 0});
    };
    fetch->onChunk = [onEvent](qint64 chunk) {
        onEvent({DownloadEvent::Kind::Progress, std::nullopt, chunk});
    };
    fetch->onDone = [this, fetch, package, release, onEvent, done](const QString& error) {
        fetch->deleteLater();
        std::optional<UpdateError> problem;
        // The flush matters because the worker opens the file again by its path; bytes still in
        // this object's buffer would be missing from what it verifies.
        if (!error.isEmpty())
            problem = UpdateError{UpdateError::Kind::Network, error};
        else if (!package->flush())
            problem = UpdateError{UpdateError::Kind::Other,
                                  QStringLiteral("Cannot store the download: ") + package->errorString()};
        if (problem) {
            m_installing = false;
            return done(problem);
        }
        // Finished means only that the download is complete; verification and installation can
        // still fail after it.
        onEvent({DownloadEvent::Kind::Finished, std::nullopt, 0});
        // Keep the file alive until the worker is done with it.
        runInstall(release, package->fileName(), [package, done](std::optional<UpdateError> e) { done(e); });
    };
    fetch->start();
}

void UpdaterService::runInstall(const ReleaseInfo& release, const QString& packagePath, InstallDone done) {
    // An earlier worker may have reported its result and still be joinable, and assigning a new
    // thread over a joinable one terminates the process.
    joinWorker();
    // These locals are copied into the worker's lambda, so it never reads the members while the
    // owning thread may change them.
    const MinisignPublicKey key = *m_key;
    // With this option, malformed input decodes to an empty array, which the worker reports as
    // Rejected; an empty signature ends the same way.
    const QByteArray signatureText =
        QByteArray::fromBase64(release.signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const UpdaterSettings settings = m_settings;
    const QUrl url = release.url;
    std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    const BeforeInstall beforeInstall = m_beforeInstall;
    // `done` (and the package file it keeps) stays on this thread; the worker only reports its result.
    m_installDone = std::move(done);
    m_worker = std::thread([=, this] {
        std::optional<UpdateError> result;
        bool installerStarted = false;
        if (signatureText.isEmpty()) {
            result = UpdateError{UpdateError::Kind::Rejected, QStringLiteral("The signature is not Base64.")};
        } else {
            // Opened once: the bytes whose signature is checked are the bytes unpacked or run.
            QFile package(packagePath);
            QString bad;
            if (!package.open(QIODevice::ReadOnly))
                bad = QStringLiteral("The downloaded package cannot be read: ") + package.errorString();
            else
                bad = verifyMinisign(package, signatureText, key, settings.maxPackageBytes);
            // The order is binding: the hook runs only for a verified package, and replacement
            // starts only when the hook is unset or returns no cause.
            std::optional<QString> unprotected;
            if (!bad.isEmpty()) {
                result = UpdateError{UpdateError::Kind::Rejected, bad};
            } else if (beforeInstall && (unprotected = beforeInstall())) {
                result = UpdateError{UpdateError::Kind::Other,
                                     QStringLiteral("The data could not be backed up before updating: ") +
                                         *unprotected};
            } else {
#ifdef Q_OS_WIN
                // No error means the installer is running, which makes the posted step end the
                // process instead of calling `done`.
                result = startWindowsInstaller(package, url, settings.installerMode);
                installerStarted = !result;
#else
                Q_UNUSED(url)
                result = installBundle({QString(), settings.installDir, settings.programPath,
                                        settings.unpackLimits, package.handle()},
                                       cancel.get());
#endif
            }
        }
        // The service outlives its worker (its destructor joins), so posting to it is safe.
        QMetaObject::invokeMethod(
            this,
            [this, result, installerStarted] {
                // The flag is cleared and the callback moved out before it is called, so `done`
                // may itself start another installation. Letting go of the callback also releases
                // the temporary package file.
                m_installing = false;
                const InstallDone done = std::exchange(m_installDone, nullptr);
                if (installerStarted) {
                    // The installer replaces us and starts the new version; this process ends now.
                    if (m_exit)
                        m_exit(0);
                    else
                        QCoreApplication::exit(0);
                    return;
                }
                done(result);
            },
            Qt::QueuedConnection);
    });
}

// In a bundle the path is built from the settings: installDir /home/u/app and programPath bin/x
// give /home/u/app/bin/x. Otherwise the running executable's own path is used.
std::optional<QString> UpdaterService::restart() {
    const QString program = m_settings.installDir.isEmpty()
                                ? QCoreApplication::applicationFilePath()
                                : QDir(m_settings.installDir).filePath(m_settings.programPath);
    // The new process must start before this one is told to exit; on failure the exit is skipped
    // and the cause returned.
    if (!m_launch(program))
        return QStringLiteral("Cannot start ") + program;
    if (m_exit)
        m_exit(0);
    else
        QCoreApplication::exit(0);
    // QCoreApplication::exit only asks the event loop to end, so the caller does get this value
    // and continues until control returns to the loop.
    return std::nullopt;
}

} // namespace rz
