// rororoz-ctl: the timer of a running Rororoz for scripts, panels and key bindings, over the session bus.
#include "core/UiLanguage.h"
#include "ctl/CtlBus.h"
#include "ctl/CtlCore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The status line and the help's examples in the desktop's language; JSON keys, phases and numbers
    // stay as they are in every language.
    rz::setUpUiLanguage(rz::QtTexts::AsTheyAre);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    auto parsed = rz::ctl::parseCommandLine(args);
    if (const auto* error = std::get_if<QString>(&parsed)) {
        std::fprintf(stderr, "rororoz-ctl: %s\nTry 'rororoz-ctl --help'.\n", error->toUtf8().constData());
        return rz::ctl::exitUsage;
    }
    const auto& cmd = std::get<rz::ctl::Command>(parsed);
    if (!cmd.follow)
        return rz::ctl::runCommand(cmd, QDBusConnection::sessionBus());
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fprintf(stderr, "rororoz-ctl: no session bus\n");
        return rz::ctl::exitNotRunning;
    }
    rz::ctl::Follower follower(QDBusConnection::sessionBus(), cmd);
    return app.exec();
}
