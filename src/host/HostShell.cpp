/*
 * Carries out window and database requests for the rest of the application. Windows are kept by
 * label in a map of weak pointers, so a destroyed window reads as null. Creation is deferred to
 * the event loop and passes through the factory, the options, registration and the created hook
 * before the window is shown. SQL calls go through runSql(), which posts the work to the SQL
 * service and queues the outcome back to this object's thread.
 */
#include "host/HostShell.h"

#include "core/Log.h"
#include "host/CloseRule.h"
#include "host/WindowSystem.h"
#include "persistence/SqlService.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace rz {

namespace {

// Moves a window with the pointer until the primary button is released, for platforms whose window
// manager offers no move of its own (or none at all).
class ManualDrag final : public QObject {
public:
    explicit ManualDrag(QWidget* window)
        : QObject(window), m_window(window), m_pointerStart(QCursor::pos()), m_windowStart(window->pos()) {
        // The filter sits on the application because mouse events go to the child widget under the
        // pointer, not necessarily to the window itself.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // The button is already up, so its release was not seen here; the drag ends without
            // moving the window.
            if (!(e->buttons() & Qt::LeftButton)) {
                deleteLater();
                break;
            }
            // Measured from the start of the drag, not from the last event, so skipped moves cause
            // no drift. With the window at (100, 50) and the pointer going from (300, 200) to
            // (320, 190), the window lands at (120, 40).
            m_window->move(m_windowStart + (e->globalPosition().toPoint() - m_pointerStart));
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                deleteLater();
            break;
        default:
            break;
        }
        // The release is passed on, so the widget that took the press also sees the button come
        // up.
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_pointerStart;
    QPoint m_windowStart;
};

// Must run before the window is shown: setWindowFlags() hides a visible widget.
void applyOptions(QWidget* window, const WindowOptions& options) {
    Qt::WindowFlags flags = options.skipTaskbar ? Qt::Tool : Qt::Window;
    if (!options.decorations)
        flags |= Qt::FramelessWindowHint;
    if (options.alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // Title-bar hints would bring the frame back; a frameless window has no maximise button anyway.
    if (!options.maximizable && options.decorations)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    window->setWindowFlags(flags);
    window->setWindowTitle(options.title);
    // A zero or negative width or height leaves the size the factory gave the window.
    if (options.width > 0 && options.height > 0) {
        if (options.resizable)
            window->resize(options.width, options.height);
        else
            window->setFixedSize(options.width, options.height);
    }
    if (!options.icon.isNull())
        window->setWindowIcon(options.icon);
    // A window that does not hide is deleted on close, which nulls its entry in m_windows and
    // frees the label.
    if (options.hideOnClose)
        CloseRule::hideOnClose(window);
    else
        window->setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace

HostShell::HostShell(SqlService& sql, QObject* parent) : QObject(parent), m_sql(sql) {}

void HostShell::registerWindow(const QString& label, QWidget* window) {
    // Registering a label again replaces its entry; the map does not own either window.
    m_windows[label] = window;
}

std::vector<std::pair<QString, QWidget*>> HostShell::windows() const {
    std::vector<std::pair<QString, QWidget*>> out;
    for (const auto& [label, window] : m_windows)
        if (window)
            out.emplace_back(label, window.data());
    return out;
}

void HostShell::notifyWindowCreated(const QString& label, QWidget* window) {
    if (m_created)
        m_created(label, window);
}

QWidget* HostShell::windowByLabel(const QString& label) const {
    auto it = m_windows.find(label);
    // Null means either an unknown label or a window since destroyed.
    return it == m_windows.end() ? nullptr : it->second.data();
}

void HostShell::show(QWidget* window) {
    if (!window)
        return;
    // show() alone would leave a minimised window minimised.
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
    // A Wayland compositor raises a window only for the user; asking would only log a warning.
    if (WindowSystem::placesWindows())
        window->activateWindow();
}

void HostShell::startDragging(QWidget* window) {
    if (!window)
        return;
    QWindow* handle = window->windowHandle();
    // The manual drag is the fallback when there is no native window yet or the platform refuses
    // the move. The window owns it until it deletes itself at the end of the drag.
    if (!handle || !handle->startSystemMove())
        new ManualDrag(window);
}

void HostShell::createWindow(const QString& label, const WindowOptions& options,
                             std::function<void(QWidget*, const QString&)> report) {
    // Returns at once; the report comes later from the event loop.
    QTimer::singleShot(0, this, [this, label, options, report = std::move(report)] {
        // Checked when the request runs, not when it is made: of two queued requests for the same
        // label, the first registers its window and the second is refused.
        if (windowByLabel(label)) {
            report(nullptr, QStringLiteral("a window with label `%1` already exists").arg(label));
            return;
        }
        if (!m_factory) {
            report(nullptr, QStringLiteral("windows cannot be created"));
            return;
        }
        QWidget* window = nullptr;
        try {
            window = m_factory(label, options);
        } catch (const std::exception& e) {
            // A factory's exception becomes a report here instead of escaping into the event loop.
            report(nullptr, QString::fromUtf8(e.what()));
            return;
        }
        if (!window) {
            report(nullptr, QStringLiteral("failed to create window `%1`").arg(label));
            return;
        }
        // Flags and size come before the hook, so a placement restored there is not overwritten by
        // them.
        applyOptions(window, options);
        window->setObjectName(label);
        registerWindow(label, window);
        notifyWindowCreated(label, window);
        // Visible and focused when created.
        show(window);
        setFocus(window);
        // An empty message with a non-null window means success; failures pass null and a reason.
        report(window, QString());
    });
}

template <class R>
void HostShell::runSql(std::function<R()> job, std::function<void(R)> done, SqlErrorCallback failed) {
    // The job runs later on another thread, so the callbacks are moved into it. The queued calls
    // use this object as context, which makes done and failed run on its thread.
    QPointer<HostShell> self(this);
    m_sql.post([self, job = std::move(job), done = std::move(done), failed = std::move(failed)]() mutable {
        try {
            R result = job();
            QMetaObject::invokeMethod(
                self.data(),
                [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
                Qt::QueuedConnection);
        } catch (const std::exception& e) {
            // The text is copied out because the exception ends with this block, before the queued
            // call runs.
            const QString message = QString::fromUtf8(e.what());
            QMetaObject::invokeMethod(
                self.data(), [failed = std::move(failed), message] { failed(message); },
                Qt::QueuedConnection);
        }
    });
}

void HostShell::sqlLoad(const QString& url, std::function<void(const QString&)> done,
                        SqlErrorCallback failed) {
    runSql<QString>(
        [&sql = m_sql, url] {
            // The URL itself is handed back as the result once load() returns without throwing.
            sql.load(url);
            return url;
        },
        std::move(done), std::move(failed));
}

void HostShell::sqlExecute(const QString& handle, const QString& sql, const SqlValues& values,
                           std::function<void(ExecResult)> done, SqlErrorCallback failed) {
    // Handle, statement and values are copied because the job outlives this call; the service is
    // held by reference and must outlive the job.
    runSql<ExecResult>(
        [&service = m_sql, handle, sql, values] { return service.execute(handle, sql, values); },
        std::move(done), std::move(failed));
}

void HostShell::sqlSelect(const QString& handle, const QString& sql, const SqlValues& values,
                          std::function<void(SqlRows)> done, SqlErrorCallback failed) {
    runSql<SqlRows>([&service = m_sql, handle, sql, values] { return service.select(handle, sql, values); },
                    std::move(done), std::move(failed));
}

void HostShell::sqlClose(const QString& handle, std::function<void()> done) {
    runSql<bool>(
        [&sql = m_sql, handle] {
            // The bool exists only because runSql() needs a result value to pass on; it is
            // discarded before done runs.
            sql.close(handle);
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
