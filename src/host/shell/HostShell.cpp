/*
 * Looks up windows by label, carries out simple window actions, and runs database work without
 * making the caller wait. createWindow defers to the event loop, then asks the factory for a
 * window and registers it. The sql methods share runSql, which posts a job to the SqlService and
 * queues the outcome back to the shell's thread, so callbacks run there and after the call has
 * returned.
 */
#include "host/shell/HostShell.h"

#include "core/Log.h"
#include "persistence/SqlService.h"

#include <QTimer>
#include <QWindow>

namespace rz {

HostShell::HostShell(SqlService& sql, QObject* parent) : QObject(parent), m_sql(sql) {}

// Registering a label again replaces its earlier window.
void HostShell::registerWindow(const QString& label, QWidget* window) {
    m_windows[label] = window;
}

// An unknown label gives null, which show, hide, setFocus and startDragging accept and ignore.
QWidget* HostShell::windowByLabel(const QString& label) const {
    auto it = m_windows.find(label);
    return it == m_windows.end() ? nullptr : it->second.data();
}

void HostShell::show(QWidget* window) {
    if (!window)
        return;
    // show() alone would leave a minimised window minimised. showNormal() also clears the
    // maximised and full-screen states.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
}

void HostShell::hide(QWidget* window) {
    if (window)
        window->hide();
}

void HostShell::setFocus(QWidget* window) {
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

void HostShell::startDragging(QWidget* window) {
    if (!window)
        return;
    // A widget has no handle until its native window exists; until then the drag request does
    // nothing.
    if (QWindow* handle = window->windowHandle())
        handle->startSystemMove();
}

void HostShell::createWindow(const QString& label, const WindowOptions& options,
                             std::function<void(QWidget*, const QString&)> report) {
    // Returns at once; the report comes later from the event loop.
    QTimer::singleShot(0, this, [this, label, options, report = std::move(report)] {
        // The label is checked when the timer fires, not when createWindow is called. Of two
        // requests in a row for one label, the first makes the window and the second gets this
        // error.
        if (windowByLabel(label)) {
            report(nullptr, QStringLiteral("a window with label `%1` already exists").arg(label));
            return;
        }
        if (!m_factory) {
            report(nullptr, QStringLiteral("windows cannot be created"));
            return;
        }
        QWidget* window = m_factory(label, options);
        if (!window) {
            report(nullptr, QStringLiteral("failed to create window `%1`").arg(label));
            return;
        }
        // Registered before the report, so the callback can already find the window by its label.
        registerWindow(label, window);
        report(window, QString());
    });
}

// The job's return value goes to `done`; a std::exception it throws goes to `failed` as text. Both
// are moved into the posted work, so the caller need not keep them.
template <class R>
void HostShell::runSql(std::function<R()> job, std::function<void(R)> done, SqlErrorCallback failed) {
    QPointer<HostShell> self(this);
    m_sql.post([self, job = std::move(job), done = std::move(done), failed = std::move(failed)]() mutable {
        try {
            R result = job();
            QMetaObject::invokeMethod(
                self.data(),
                [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
                Qt::QueuedConnection);
        } catch (const std::exception& e) {
            // The text is copied now because the exception is gone by the time the queued call
            // runs.
            const QString message = QString::fromUtf8(e.what());
            QMetaObject::invokeMethod(
                self.data(), [failed = std::move(failed), message] { failed(message); },
                Qt::QueuedConnection);
        }
    });
}

void HostShell::sqlLoad(const QString& url, std::function<void(const QString&)> done,
                        SqlErrorCallback failed) {
    // The result type is spelled out because it cannot be deduced from a lambda. `done` receives
    // the url it was called with, once load has returned.
    runSql<QString>(
        [this, url] {
            m_sql.load(url);
            return url;
        },
        std::move(done), std::move(failed));
}

void HostShell::sqlExecute(const QString& handle, const QString& sql, const SqlValues& values,
                           std::function<void(ExecResult)> done, SqlErrorCallback failed) {
    // The handle, statement and values are captured by copy: the job may run after the caller's
    // references have ended.
    runSql<ExecResult>([this, handle, sql, values] { return m_sql.execute(handle, sql, values); },
                       std::move(done), std::move(failed));
}

void HostShell::sqlSelect(const QString& handle, const QString& sql, const SqlValues& values,
                          std::function<void(SqlRows)> done, SqlErrorCallback failed) {
    runSql<SqlRows>([this, handle, sql, values] { return m_sql.select(handle, sql, values); },
                    std::move(done), std::move(failed));
}

void HostShell::sqlClose(const QString& handle, std::function<void()> done) {
    // The bool is a placeholder, since runSql needs a value to pass on. `done` runs after a close
    // that did not throw.
    runSql<bool>(
        [this, handle] {
            m_sql.close(handle);
            return true;
        },
        [done = std::move(done)](bool) { done(); }, [](const QString&) {});
}

void HostShell::restart() {
    if (m_restart)
        m_restart();
    else
        qCWarning(lcHost) << "restart requested, but no process control is registered";
}

} // namespace rz
