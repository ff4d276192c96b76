#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace rz::test {

// A session bus of the test's own (a dbus-daemon started for it), so a test never reaches the desktop's
// bus. With `serviceDir` the bus starts the services whose files lie there (bus activation) with the
// environment given, and no other; without it, it starts none. `address` is empty when dbus-daemon is
// missing.
class PrivateBus {
public:
    explicit PrivateBus(const QString& serviceDir = QString(),
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

} // namespace rz::test
