#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace rz {

// A release newer than the running version, as the release check found it.
struct ReleaseInfo {
    QString currentVersion;
    QString version;
    std::optional<QString> date;
    std::optional<QString> notes;
    QUrl url;          // the package, always https
    QString signature; // the package's minisign signature file, Base64-encoded
};

// Download events, delivered in this order: one Started, any number of Progress, one Finished.
struct DownloadEvent {
    enum class Kind { Started, Progress, Finished };
    Kind kind = Kind::Started;
    std::optional<qint64> contentLength; // Started: the announced total, if any
    qint64 chunkLength = 0;              // Progress: bytes of this chunk
};

// Why an updater operation failed. The message is a diagnostic English text.
struct UpdateError {
    enum class Kind {
        Unsupported, // this build or this copy cannot update itself
        Network,     // address, TLS, HTTP status, timeout, size limits
        Manifest,    // the release manifest is not usable
        Rejected,    // the package failed its signature check or is not a safe archive
        Replace,     // the new version could not be moved into place
        Other,
    };
    Kind kind = Kind::Other;
    QString message;
};

// The updater operations the update flow uses. Results arrive later on the caller's thread, never from
// within the call itself.
class Updater {
public:
    virtual ~Updater() = default;

    // False when this build or this copy cannot update itself: checks then end "unsupported".
    virtual bool supported() const = 0;

    using CheckDone = std::function<void(std::optional<ReleaseInfo> found, std::optional<UpdateError> error)>;
    virtual void checkForUpdate(CheckDone done) = 0;

    using EventSink = std::function<void(const DownloadEvent&)>;
    using InstallDone = std::function<void(std::optional<UpdateError> error)>;
    // Downloads, verifies and installs the release. On Windows the installer is started and the process
    // ends, so `done` is never called on success there.
    virtual void downloadAndInstall(const ReleaseInfo& release, EventSink onEvent, InstallDone done) = 0;

    // Starts the installed program again and ends this process; returns the cause when the new process
    // could not be started (this one then keeps running).
    virtual std::optional<QString> restart() = 0;
};

} // namespace rz
