#pragma once

#include "updates/UpdateState.h"
#include "updates/Updater.h"

#include <QObject>
#include <QString>
#include <optional>

namespace rz {

class Clock;

// The main window's one update flow: the record the dialog and the settings page show, the release
// found by the last check, and the check and install steps. Runs on the UI thread; the updater does the
// work and reports back there.
class UpdateFlow final : public QObject {
    Q_OBJECT
public:
    // `updater` may be null or unsupported (a build without self-update): checks then end "unsupported".
    // `windowLabel` is the label of the window owning the flow; the mini window never checks.
    UpdateFlow(Updater* updater, const Clock& clock, QString windowLabel = QStringLiteral("main"),
               QObject* parent = nullptr);

    const UpdateState& state() const { return m_state; }
    const std::optional<ReleaseInfo>& pendingUpdate() const { return m_pending; }
    bool isCheckingForUpdates() const { return m_checking; }
    bool isInstallingUpdate() const { return m_installing; }
    bool isDialogOpen() const { return m_dialogOpen; }
    // The dialog shows while it is open and the record names a version to install.
    bool isDialogVisible() const { return m_dialogOpen && m_state.availableVersion.has_value(); }
    std::optional<QString> progressText() const;
    // Whether checks can reach an updater at all.
    bool canUpdate() const;
    // A copy the system's package manager updates says so when it cannot update itself; set from the
    // build at construction.
    void setPackageManaged(bool managed) { m_packageManaged = managed; }

    // reason: "startup" or "manual".
    void checkForUpdates(const QString& reason);
    void installUpdate();
    void closeDialog();
    // The main window's start-up hook: one "startup" check, only in a build that can update itself.
    void runStartupCheck();

Q_SIGNALS:
    void stateChanged(const rz::UpdateState& state);
    void checkingChanged(bool checking);
    void installingChanged(bool installing);
    void dialogOpenChanged(bool open);

private:
    void setState(UpdateState state);
    void setChecking(bool checking);
    void setInstalling(bool installing);
    void setDialogOpen(bool open);
    void finishCheck(const QString& reason, std::optional<ReleaseInfo> found, UpdateState outcome);
    void onDownloadEvent(const DownloadEvent& event);
    void failInstall(const InstallFailure& failure, const QString& cause);

    Updater* m_updater;
    const Clock& m_clock;
    QString m_windowLabel;
    UpdateState m_state;
    std::optional<ReleaseInfo> m_pending;
    bool m_checking = false;
    bool m_installing = false;
    bool m_dialogOpen = false;
    bool m_checkGuard = false;
    bool m_startupCheckDone = false;
    bool m_packageManaged = buildIsPackageManaged();
    qint64 m_runningTotal = 0;
    quint64 m_installRun = 0; // events of an earlier run are ignored
};

} // namespace rz
