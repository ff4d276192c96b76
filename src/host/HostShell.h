#pragma once

#include "shell/Shell.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

namespace rz {

class SqlService;

// The real shell: windows registered by label, SQL through the service's thread, restart through the
// process control service.
class HostShell final : public QObject, public Shell {
    Q_OBJECT
public:
    HostShell(SqlService& sql, QObject* parent = nullptr);

    void registerWindow(const QString& label, QWidget* window);
    // The open windows by label, in label order.
    std::vector<std::pair<QString, QWidget*>> windows() const;
    // Runs when a window has been created and registered, before it is first shown (placement restore).
    using WindowCreatedHook = std::function<void(const QString& label, QWidget* window)>;
    void setWindowCreatedHook(WindowCreatedHook hook) { m_created = std::move(hook); }
    void notifyWindowCreated(const QString& label, QWidget* window);
    using WindowFactory = std::function<QWidget*(const QString& label, const WindowOptions& options)>;
    void setWindowFactory(WindowFactory factory) { m_factory = std::move(factory); }
    using RestartHandler = std::function<void()>;
    void setRestartHandler(RestartHandler handler) { m_restart = std::move(handler); }

    QWidget* windowByLabel(const QString& label) const override;
    void show(QWidget* window) override;
    void hide(QWidget* window) override;
    void setFocus(QWidget* window) override;
    void startDragging(QWidget* window) override;
    void createWindow(const QString& label, const WindowOptions& options,
                      std::function<void(QWidget*, const QString&)> report) override;

    void sqlLoad(const QString& url, std::function<void(const QString&)> done,
                 SqlErrorCallback failed) override;
    void sqlExecute(const QString& handle, const QString& sql, const SqlValues& values,
                    std::function<void(ExecResult)> done, SqlErrorCallback failed) override;
    void sqlSelect(const QString& handle, const QString& sql, const SqlValues& values,
                   std::function<void(SqlRows)> done, SqlErrorCallback failed) override;
    void sqlClose(const QString& handle, std::function<void()> done) override;

    void restart() override;

    SqlService& sqlService() { return m_sql; }

private:
    // Runs a job on the SQL thread and hands its result back to this (UI-thread) object.
    template <class R>
    void runSql(std::function<R()> job, std::function<void(R)> done, SqlErrorCallback failed);

    SqlService& m_sql;
    std::map<QString, QPointer<QWidget>> m_windows;
    WindowFactory m_factory;
    WindowCreatedHook m_created;
    RestartHandler m_restart;
};

} // namespace rz
