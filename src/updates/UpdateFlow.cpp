/*
 * Drives checking for an update and installing it through an Updater, and announces each step by
 * Qt signals. A check leaves the release it found in m_pending, without which an install does not
 * start. Both report through one UpdateState, which is replaced and emitted as a whole. The
 * updater answers through callbacks that hold a QPointer and do nothing once this object is gone.
 * One guard admits a single check at a time, and a run number drops callbacks from an earlier
 * install.
 */
#include "updates/UpdateFlow.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Instant.h"
#include "core/Log.h"

#include <QPointer>

namespace rz {

namespace {

QString runningVersion() {
    return QString::fromLatin1(AppConfig::version);
}

// Starts from a fresh state, so notes, versions and byte counts of an earlier round disappear
// unless the caller fills them in.
UpdateState outcomeState(UpdateStatus status, const QString& checkTime) {
    UpdateState s;
    s.status = status;
    s.currentVersion = runningVersion();
    s.lastCheckedAt = checkTime;
    return s;
}

} // namespace

UpdateFlow::UpdateFlow(Updater* updater, const Clock& clock, QString windowLabel, QObject* parent)
    : QObject(parent), m_updater(updater), m_clock(clock), m_windowLabel(std::move(windowLabel)),
      m_state(initialUpdateState()) {}

std::optional<QString> UpdateFlow::progressText() const {
    return updateProgressText(m_state.downloadedBytes, m_state.contentLength);
}

bool UpdateFlow::canUpdate() const {
    // The updater may be null, which counts as unsupported.
    return m_updater && m_updater->supported();
}

void UpdateFlow::checkForUpdates(const QString& reason) {
    if (m_checkGuard || m_windowLabel == QLatin1String(AppConfig::miniWindowLabel))
        return;
    // Set before the first signal goes out, so a slot that asks for another check returns at once.
    m_checkGuard = true;
    setChecking(true);
    // A copy of the current state, so the version and notes already shown remain during the check.
    UpdateState checking = m_state;
    checking.status = UpdateStatus::Checking;
    checking.errorMessage.reset();
    setState(checking);

    // Taken once here, so the recorded time is when the check began, not when the answer arrived.
    const QString checkTime = instantFromMs(m_clock.nowMs());
    if (!canUpdate()) {
        UpdateState outcome = outcomeState(UpdateStatus::Unsupported, checkTime);
        outcome.errorMessage =
            updateText(m_packageManaged ? UpdateTexts::packageManaged : UpdateTexts::unsupported);
        // Even this early end goes through finishCheck, which releases the guard.
        finishCheck(reason, std::nullopt, outcome);
        return;
    }
    QPointer<UpdateFlow> self(this);
    m_updater->checkForUpdate(
        [self, reason, checkTime](std::optional<ReleaseInfo> found, std::optional<UpdateError> error) {
            if (!self)
                return;
            if (error) {
                qCWarning(lcUpdates).noquote() << "Failed to check for updates." << error->message;
                // The updater's text is diagnostic; the user sees the fixed one.
                UpdateState outcome = outcomeState(UpdateStatus::Error, checkTime);
                outcome.errorMessage = updateText(UpdateTexts::checkFailed);
                self->finishCheck(reason, std::nullopt, outcome);
            } else if (found) {
                UpdateState outcome = outcomeState(UpdateStatus::Available, checkTime);
                outcome.currentVersion = found->currentVersion;
                outcome.availableVersion = found->version;
                outcome.notes = found->notes;
                self->finishCheck(reason, found, outcome);
            } else {
                self->finishCheck(reason, std::nullopt, outcomeState(UpdateStatus::UpToDate, checkTime));
            }
        });
}

// Every check that gets past the guard has to end here, or no later one could start. A failed or
// empty check also clears m_pending, so an older release can no longer be installed.
void UpdateFlow::finishCheck(const QString& reason, std::optional<ReleaseInfo> found, UpdateState outcome) {
    m_pending = std::move(found);
    setState(std::move(outcome));
    // Checks made for other reasons update the state without opening the dialog.
    if (m_pending && (reason == QLatin1String("startup") || reason == QLatin1String("manual")))
        setDialogOpen(true);
    // Released before the signal, so a slot reacting to the end of a check can start a new one.
    m_checkGuard = false;
    setChecking(false);
}

void UpdateFlow::installUpdate() {
    // m_pending survives a failed install, which allows a retry without a new check.
    if (!m_pending || m_installing || !m_updater)
        return;
    setInstalling(true);
    UpdateState s = m_state;
    s.status = UpdateStatus::Installing;
    s.errorMessage.reset();
    s.currentVersion = m_pending->currentVersion;
    s.availableVersion = m_pending->version;
    if (m_pending->notes)
        s.notes = m_pending->notes;
    // A retry starts from nothing: the counts of an earlier attempt would misclassify a failure before
    // the first byte and show a stale percentage until the new download starts.
    s.downloadedBytes.reset();
    s.contentLength.reset();
    setState(s);

    m_runningTotal = 0;
    // Both callbacks carry this number: once run 2 has started, anything still arriving from run 1
    // is ignored.
    const quint64 run = ++m_installRun;
    QPointer<UpdateFlow> self(this);
    m_updater->downloadAndInstall(
        *m_pending,
        [self, run](const DownloadEvent& event) {
            if (self && self->m_installRun == run)
                self->onDownloadEvent(event);
        },
        [self, run](std::optional<UpdateError> error) {
            if (!self || self->m_installRun != run)
                return;
            if (error) {
                InstallFailure failure;
                failure.kind = InstallFailure::Kind::Shell;
                // Only a failed swap says something the classification can use.
                if (error->kind == UpdateError::Kind::Replace)
                    failure.message = error->message;
                // A rejected package is passed on as a flag; its text goes only to the log.
                failure.packageRejected = error->kind == UpdateError::Kind::Rejected;
                self->failInstall(failure, error->message);
                return;
            }
            // A returned text means the restart failed after the install itself succeeded, so the
            // user is asked to restart by hand.
            if (const std::optional<QString> cause = self->m_updater->restart()) {
                const ManualRestartRequiredError restartError;
                self->failInstall({InstallFailure::Kind::ManualRestart, restartError.message(), false},
                                  *cause);
                return;
            }
            // The status stays Installing here; only the flag is dropped.
            self->setInstalling(false);
        });
}

void UpdateFlow::onDownloadEvent(const DownloadEvent& event) {
    UpdateState s = m_state;
    switch (event.kind) {
    case DownloadEvent::Kind::Started:
        s.contentLength = event.contentLength;
        // Zero marks a download that has begun, while an unset count means none has.
        s.downloadedBytes = 0;
        break;
    case DownloadEvent::Kind::Progress:
        // Events carry the length of each piece, not a total: 100 and then 50 give 100 and then
        // 150.
        m_runningTotal += event.chunkLength;
        s.downloadedBytes = m_runningTotal;
        break;
    case DownloadEvent::Kind::Finished:
        s.downloadedBytes = m_runningTotal;
        break;
    }
    s.status = UpdateStatus::Installing;
    setState(s);
}

// `cause` is only logged; the user sees the classified text, which depends on the byte counts this
// attempt left in the state.
void UpdateFlow::failInstall(const InstallFailure& failure, const QString& cause) {
    qCWarning(lcUpdates).noquote() << "Failed to install update." << cause;
    UpdateState s = m_state;
    s.status = UpdateStatus::Error;
    s.errorMessage = classifyInstallFailure(failure, m_state.downloadedBytes, m_state.contentLength);
    setState(s);
    // Dropped after the error state is set, so listeners to this signal already find the error.
    setInstalling(false);
}

void UpdateFlow::closeDialog() {
    setDialogOpen(false);
}

void UpdateFlow::runStartupCheck() {
    // The flag is set only when updates are supported, so an unsupported call does not use up the
    // one startup check.
    if (m_startupCheckDone || !canUpdate())
        return;
    m_startupCheckDone = true;
    checkForUpdates(QStringLiteral("startup"));
}

void UpdateFlow::setState(UpdateState state) {
    // Stored before the signal, so slots that read the state back see the new one.
    m_state = std::move(state);
    Q_EMIT stateChanged(m_state);
}

// Like the two setters below, it signals only a real change and stores the value first.
void UpdateFlow::setChecking(bool checking) {
    if (m_checking == checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged(checking);
}

void UpdateFlow::setInstalling(bool installing) {
    if (m_installing == installing)
        return;
    m_installing = installing;
    Q_EMIT installingChanged(installing);
}

void UpdateFlow::setDialogOpen(bool open) {
    if (m_dialogOpen == open)
        return;
    m_dialogOpen = open;
    Q_EMIT dialogOpenChanged(open);
}

} // namespace rz
