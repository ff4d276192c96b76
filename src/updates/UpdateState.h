#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace rz {

enum class UpdateStatus { Idle, Checking, Available, UpToDate, Error, Unsupported, Installing };

// "idle", "checking", "available", "up-to-date", "error", "unsupported", "installing".
QString updateStatusText(UpdateStatus status);

// What the update dialog and the settings page show.
struct UpdateState {
    UpdateStatus status = UpdateStatus::Idle;
    QString currentVersion;
    std::optional<QString> availableVersion;
    std::optional<QString> notes;
    std::optional<QString> errorMessage;
    std::optional<QString> lastCheckedAt; // when the last check started, 24-character UTC text
    std::optional<qint64> downloadedBytes;
    std::optional<qint64> contentLength;

    bool operator==(const UpdateState&) const = default;
};

// The state before any check: "idle" with the running version.
UpdateState initialUpdateState();

// The user's texts of the update flow: the Chinese source texts, shown through updateText.
namespace UpdateTexts {
extern const char* const checkFailed;
extern const char* const installFailed;
extern const char* const manualRestart;
extern const char* const replaceFailed;
extern const char* const unsupported;
// The "unsupported" text of a copy a system package manager installed and updates.
extern const char* const packageManaged;
} // namespace UpdateTexts

// One of UpdateTexts in the interface's language.
QString updateText(const char* text);

// Whether this build was made for a system package (the build option ROROROZ_PACKAGE_MANAGED, which
// the Debian package's build sets); never guessed from where the program runs.
bool buildIsPackageManaged();

// The new version is installed but the program could not be started again.
class ManualRestartRequiredError : public std::runtime_error {
public:
    ManualRestartRequiredError();
    explicit ManualRestartRequiredError(const QString& message);
    static constexpr const char* name = "ManualRestartRequiredError";
    QString message() const { return QString::fromUtf8(what()); }
};

// An installation failure as the flow sees it.
struct InstallFailure {
    enum class Kind {
        ManualRestart, // ManualRestartRequiredError
        Own,           // one of the user interface's own errors: its message counts
        Shell,         // reported by the updater: its text is for the log, not for the user
    };
    Kind kind = Kind::Shell;
    QString message;
    // The updater refused the package (bad signature, unsafe archive): nothing was replaced, so the
    // "could not replace" text would be untrue even after a complete download.
    bool packageRejected = false;
};

// The text shown for a failed installation, from the record's byte counts at that moment.
QString classifyInstallFailure(const InstallFailure& failure, std::optional<qint64> downloadedBytes,
                               std::optional<qint64> contentLength);

// "下载进度 N%" (halves up, at most 100), or none while nothing useful is known.
std::optional<QString> updateProgressText(std::optional<qint64> downloadedBytes,
                                          std::optional<qint64> contentLength);

} // namespace rz
