#pragma once

#include "ctl/CtlCore.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

namespace rz::ctl {

// Runs a parsed command against the timer on `bus`; returns the exit status. --follow runs until the
// process is stopped (it needs the event loop: run it from QCoreApplication::exec's caller).
int runCommand(const Command& cmd, QDBusConnection bus);

// Prints the status on every change, and on every second of the clock while a session runs; "未运行"
// while no program runs, until one appears.
class Follower final : public QObject {
    Q_OBJECT
public:
    Follower(QDBusConnection bus, Command cmd, QObject* parent = nullptr);

private Q_SLOTS:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    void fetch();
    void print();

    QDBusConnection m_bus;
    Command m_cmd;
    QVariantMap m_properties;
    bool m_running = false;
    bool m_fetched = false;
    quint64 m_generation = 0;
    QTimer m_tick;
};

} // namespace rz::ctl
