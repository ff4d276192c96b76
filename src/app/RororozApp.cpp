#include "app/RororozApp.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "host/AppHost.h"
#include "host/DesktopNotifier.h"
#include "host/TimerBus.h"
#include "host/UpdaterHostService.h"
#include "ui/common/AppContext.h"
#include "media/RingTone.h"
#include "ui/common/Theme.h"
#include "ui/mini/MiniTimerWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/OverdueNotice.h"

#include <QApplication>
#include <QDBusConnection>
#include <future>
#include <memory>

namespace rz {

int runRororoz(int& argc, char** argv, const std::function<void(QWidget&)>& onMainWindow) {
    SystemRandom random;
    // What every window is built with; made once the services exist and kept until the windows are gone.
    std::unique_ptr<AppContext> context;
    // The desktop notifier as the timer views' overdue notice; unset when the notifier goes.
    std::unique_ptr<RingToneFunction> overdueNotice;
    // The session bus (the overdue notification, the accessibility bridge) connects while the main thread
    // loads the typeface: connecting takes a few round trips, or a failed try at starting a bus.
    std::future<void> sessionBus;
    Theme::preloadFontConfiguration();
    return runHost(argc, argv, [&](AppHost& host) {
        host.setWarmUp([&sessionBus] {
            sessionBus = std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
            MainWindow::warmUp(*qApp);
        });
        host.setMainWindowFactory([&](AppHost& h) -> QWidget* {
            context =
                std::make_unique<AppContext>(AppContext{h.shell(), h.sql(), SystemClock::instance(), random,
                                                        h.configDirectory(), h.databaseUrl(), h.updater()});
            // A session that turns overdue while no window is active is also announced on the desktop.
            auto* notifier = new DesktopNotifier(h.shell(), QDBusConnection::sessionBus(), &h);
            overdueNotice = std::make_unique<RingToneFunction>([notifier] { notifier->notify(); });
            setOverdueNotice(overdueNotice.get());
            QObject::connect(notifier, &QObject::destroyed, [] { setOverdueNotice(nullptr); });
            auto* window = new MainWindow(*context);
            // The timer on the session bus, for panels, scripts and key bindings; it goes with the main
            // window, before the SQL service it uses.
            auto* timerBus = new TimerBusService(h.shell(), h.sql(), h.databaseUrl(), SystemClock::instance(),
                                                 random, QDBusConnection::sessionBus(), window);
            // Offered once the event loop runs, when the main window exists to be shown.
            QMetaObject::invokeMethod(timerBus, &TimerBusService::publish, Qt::QueuedConnection);
            if (onMainWindow)
                onMainWindow(*window);
            return window;
        });
        host.setWindowFactory([&](const QString& label, const WindowOptions&) -> QWidget* {
            if (label != QLatin1String(AppConfig::miniWindowLabel) || !context)
                return nullptr;
            return new MiniTimerWindow(*context);
        });
    });
}

} // namespace rz
