#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <set>

namespace rz {

class Shell;

// Tells the user through the desktop's notification service (org.freedesktop.Notifications on the
// session bus) that the focus time is up, when no window of the application is active to show it.
// The notification's actions bring up the main window. Without a service on the bus nothing is shown
// and one diagnostic line is logged.
class DesktopNotifier final : public QObject {
    Q_OBJECT
public:
    // The source texts; the notification shows them translated.
    static constexpr const char* summary = QT_TRANSLATE_NOOP("rz::DesktopNotifier", "番茄时钟");
    static constexpr const char* body =
        QT_TRANSLATE_NOOP("rz::DesktopNotifier", "时间到了，点击任务完成结束本次专注");
    static constexpr const char* openMainAction = QT_TRANSLATE_NOOP("rz::DesktopNotifier", "打开主页");

    DesktopNotifier(Shell& shell, QDBusConnection bus, QObject* parent = nullptr);

    // The session turned overdue: notifies unless a window of the application is active.
    void notify();

    // Whether a window of the application is active; the application's active window by default.
    void setWindowActiveCheck(std::function<bool()> check) { m_windowActive = std::move(check); }

Q_SIGNALS:
    // A notification was shown (its id), or could not be (no service, an error).
    void notified(uint id);
    void failed(const QString& error);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    Shell& m_shell;
    QDBusConnection m_bus;
    std::function<bool()> m_windowActive;
    std::set<uint> m_shown; // ids of our notifications still open
};

} // namespace rz
