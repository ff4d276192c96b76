/*
 * Shows a desktop notification over D-Bus and brings up the main window when the user answers it.
 * notify() sends the call without blocking; the id in the reply goes into m_shown. The bus signals
 * for actions and closing look their ids up in that set, because the service may also report other
 * programs' notifications.
 */
#include "host/DesktopNotifier.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "host/Tray.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <QWidget>

namespace rz {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");
const QString openMainKey = QStringLiteral("open_main");

} // namespace

DesktopNotifier::DesktopNotifier(Shell& shell, QDBusConnection bus, QObject* parent)
    : QObject(parent), m_shell(shell), m_bus(std::move(bus)), m_windowActive([] {
          // A window just hidden or minimised may still be reported active until the next focus change.
          const QWidget* active = QApplication::activeWindow();
          // With no active window the result is false, so the notification goes out.
          return active && active->isVisible() && !active->isMinimized();
      }) {
    if (!m_bus.isConnected())
        return;
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint)));
}

void DesktopNotifier::notify() {
    if (m_windowActive())
        return;
    if (!m_bus.isConnected()) {
        qCWarning(lcHost) << "no session bus: the overdue notification is not shown";
        Q_EMIT failed(QStringLiteral("no session bus"));
        return;
    }
    const QString identifier = QString::fromLatin1(AppConfig::identifier);
    const QString open = tr(openMainAction);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // Urgency 2 (critical): the notification stays until the user answers it.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), identifier},
                            {QStringLiteral("urgency"), QVariant::fromValue<uchar>(2)}};
    // Argument order and C++ types form the D-Bus signature, hence the explicit uint and int. The
    // 0 asks for a new notification instead of replacing one, and -1 leaves the expiry to the
    // service. Actions are key and label pairs, so both keys carry the same text.
    call << QString::fromLatin1(AppConfig::productName) << uint(0) << identifier << tr(summary) << tr(body)
         << QStringList{defaultAction, open, openMainKey, open} << hints << int(-1);
    // As a child of the notifier, the watcher goes away with it, so a late reply cannot reach a
    // destroyed object.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            qCWarning(lcHost).noquote() << "the overdue notification is not shown:" << reply.error().name()
                                        << reply.error().message();
            Q_EMIT failed(reply.error().name());
            return;
        }
        // Only a successful reply supplies an id, so failed calls leave nothing in m_shown.
        m_shown.insert(reply.value());
        Q_EMIT notified(reply.value());
    });
}

void DesktopNotifier::onActionInvoked(uint id, const QString& action) {
    if (!m_shown.count(id) || (action != defaultAction && action != openMainKey))
        return;
    openMainWindow(m_shell);
}

void DesktopNotifier::onClosed(uint id, uint) {
    // From here on, an action signal with this id is ignored. Erasing an unknown id does nothing.
    m_shown.erase(id);
}

} // namespace rz
