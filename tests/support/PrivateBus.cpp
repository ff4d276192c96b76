/*
 * Starts a dbus-daemon with a configuration written to a temporary folder and reads the bus
 * address from its output. An early return leaves the address empty, which callers can test for.
 */
#include "support/PrivateBus.h"

#include <QFile>
#include <QStandardPaths>

namespace rz::test {

PrivateBus::PrivateBus(const QString& serviceDir, const QProcessEnvironment& environment) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QString services;
    // The path goes into XML, so characters such as "&" must be escaped.
    if (!serviceDir.isEmpty())
        services = QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceDir.toHtmlEscaped());
    file.write(
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:dir=%1</listen>\n"
                       "%2"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       // The limit a desktop's session bus sets (dbus's session.conf), not the daemon's
                       // built-in 128 outstanding calls per connection.
                       "  <limit name=\"max_replies_per_connection\">50000</limit>\n"
                       "</busconfig>\n")
            .arg(m_dir.path().toHtmlEscaped(), services)
            .toUtf8());
    file.close();
    m_daemon.setProcessEnvironment(environment);
    // With --nofork the daemon stays the process that QProcess started, so the destructor can stop
    // it. The address is printed to descriptor 1, standard output.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
    // Waits for a complete line, since output may arrive in pieces. The loop ends when 20 seconds
    // pass without output or the daemon exits.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(20000)) {
    }
    address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateBus::~PrivateBus() {
    // The daemon is stopped here, before the members are destroyed and the folder with its socket
    // is removed.
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

} // namespace rz::test
