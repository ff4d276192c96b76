// The real main window over a fresh database in a temporary folder, on the system clock, in one state:
//   idle     no session
//   running  a 25-minute session about a third through
//   overdue  a session past its planned end (blink and bounce)
//   hidden   like running, but the window is hidden after its first paint
// Prints "first-paint <realtime ns>" after the window's first paint; runs until killed.

#include "FirstPaint.h"
#include "support/WindowWorld.h"

#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "ui/common/RingTone.h"
#include "ui/common/Theme.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

class SilentTone final : public rz::RingTone {
public:
    void play() override {}
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString state = app.arguments().value(1, QStringLiteral("idle"));
    rz::Theme::apply(app);

    // The environment's fixed clock seeds the data; the window itself runs on the system clock.
    rz::test::WindowWorld env;
    const qint64 now = rz::SystemClock::instance().nowMs();
    if (state != QLatin1String("idle")) {
        const qint64 ago = state == QLatin1String("overdue") ? 26 * 60000 : 500000;
        env.clock.setMs(now - ago);
        env.access->runSync([](rz::DomainContext& ctx) {
            rz::ensureStarterPets(ctx);
            rz::claimRandomPet(ctx);
            rz::startFocusSession(ctx, 25);
        });
    }
    rz::AppContext context{env.shell, *env.sql, rz::SystemClock::instance(), env.random, env.dir.path()};
    SilentTone tone;
    rz::MainWindow window(context);
    window.setRingTone(&tone);
    FirstPaintProbe probe;
    window.installEventFilter(&probe);
    window.show();
    if (state == QLatin1String("hidden"))
        QTimer::singleShot(1000, &window, [&] { window.hide(); });
    return app.exec();
}
