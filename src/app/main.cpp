#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "host/AppHost.h"
#include "host/DesktopNotifier.h"
#include "ui/common/AppContext.h"
#include "ui/common/OverdueNotice.h"
#include "ui/common/Theme.h"
#include "ui/mini/MiniTimerWindow.h"
#include "ui/shell/MainWindow.h"
#include "updates/UpdaterService.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    rz::SystemRandom random;
    // What every window is built with; made once the services exist and kept until the windows are gone.
    std::unique_ptr<rz::AppContext> context;
    return rz::runHost(argc, argv, [&](rz::AppHost& host) {
        host.setMainWindowFactory([&](rz::AppHost& h) -> QWidget* {
            rz::Theme::apply(*qApp);
            context = std::make_unique<rz::AppContext>(rz::AppContext{
                h.shell(), h.sql(), rz::SystemClock::instance(), random, h.configDirectory(), h.updater()});
            // A session that turns overdue while no window is active is also announced on the desktop.
            auto* notifier = new rz::DesktopNotifier(h.shell(), QDBusConnection::sessionBus(), &h);
            rz::setOverdueNotice(notifier);
            QObject::connect(notifier, &QObject::destroyed, [] { rz::setOverdueNotice(nullptr); });
            return new rz::MainWindow(*context);
        });
        host.setWindowFactory([&](const QString& label, const rz::WindowOptions&) -> QWidget* {
            if (label != QLatin1String(rz::AppConfig::miniWindowLabel) || !context)
                return nullptr;
            return new rz::MiniTimerWindow(*context);
        });
    });
}
