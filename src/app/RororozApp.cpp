#include "app/RororozApp.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "host/AppHost.h"
#include "host/DesktopNotifier.h"
#include "ui/common/AppContext.h"
#include "ui/common/RingTone.h"
#include "ui/mini/MiniTimerWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/OverdueNotice.h"
#include "updates/UpdaterService.h"

#include <QApplication>
#include <memory>

namespace rz {

namespace {

// The overdue notice the timer views follow, told through the desktop's notification service.
class DesktopOverdueNotice final : public QObject, public RingTone {
public:
    explicit DesktopOverdueNotice(DesktopNotifier* notifier) : QObject(notifier), m_notifier(notifier) {}
    void play() override { m_notifier->notify(); }

private:
    DesktopNotifier* m_notifier;
};

} // namespace

int runRororoz(int& argc, char** argv, const std::function<void(QWidget&)>& onMainWindow) {
    SystemRandom random;
    // What every window is built with; made once the services exist and kept until the windows are gone.
    std::unique_ptr<AppContext> context;
    return runHost(argc, argv, [&](AppHost& host) {
        host.setWarmUp([] { MainWindow::warmUp(*qApp); });
        host.setMainWindowFactory([&](AppHost& h) -> QWidget* {
            context =
                std::make_unique<AppContext>(AppContext{h.shell(), h.sql(), SystemClock::instance(), random,
                                                        h.configDirectory(), h.databaseUrl(), h.updater()});
            // A session that turns overdue while no window is active is also announced on the desktop.
            auto* notifier = new DesktopNotifier(h.shell(), QDBusConnection::sessionBus(), &h);
            auto* notice = new DesktopOverdueNotice(notifier);
            setOverdueNotice(notice);
            QObject::connect(notice, &QObject::destroyed, [] { setOverdueNotice(nullptr); });
            auto* window = new MainWindow(*context);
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
