/*
 * Relaunches the running executable as a detached process without arguments, then ends this one by
 * asking the Qt event loop to return.
 */
#include "host/ProcessControl.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QProcess>

namespace rz {

void ProcessControl::restart() {
    const QString program = QCoreApplication::applicationFilePath();
    if (!QProcess::startDetached(program, {}))
        qCWarning(lcHost) << "could not start" << program << "again";
    exit(0);
}

void ProcessControl::exit(int status) {
    QCoreApplication::exit(status);
}

} // namespace rz
