// The real main window over a fresh database in a temporary folder, on the system clock, in one state:
//   idle     no session
//   running  a 25-minute session about a third through
//   overdue  a session past its planned end (blink and bounce)
//   hidden   like running, but the window is hidden after its first paint
//   petdex, today-review, data-center
//                      that page, over a fresh database (a page showing static data)
//   data-center-10y    the data center over the ten-year history (with days off) ending today
//   all-records-10y    the page of every record over the same history, opened as a user opens it: the
//                      data center first, then its "all records" button once its figures are shown
//   habitat            the habitat page with the three starters (stage 1) wandering
//   habitat-still      the habitat page with three eggs (nothing moves)
//   habitat-minimised  like habitat, minimised two seconds after its first paint
//   habitat-left       like habitat for ten seconds, then the timer page again; prints "habitat-left"
//                      once the habitat page has gone
//   habitat-open       one second after the first paint, opens the habitat page (cold: nothing of it
//                      decoded yet), prints "habitat-open garden <ms> pets <ms>" (to the garden painted,
//                      to the pets painted) and quits
// Prints "first-paint <realtime ns>" after the window's first paint and "page <id>" whenever the page
// shown changes; runs until killed.

#include "FirstPaint.h"
#include "TenYearHistory.h"
#include "testkit/WindowWorld.h"

#include "core/AppPaths.h"
#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "habitat/scene/HabitatView.h"
#include "media/RingTone.h"
#include "persistence/SqliteStore.h"
#include "ui/common/Theme.h"
#include "ui/datacenter/DataCenterController.h"
#include "ui/habitat/HabitatController.h"
#include "ui/habitat/HabitatPage.h"
#include "ui/shell/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {

class SilentTone final : public rz::RingTone {
public:
    void play() override {}
};

// The three starters unlocked, as eggs or at stage 1.
void seedHabitat(rz::test::WindowWorld& env, bool eggs) {
    env.access->runSync([eggs](rz::DomainContext& ctx) {
        rz::ensureStarterPets(ctx);
        for (qint64 id = 1; id <= 3; ++id) {
            rz::PetPatch patch;
            patch.is_unlocked = true;
            patch.stage = eggs ? QStringLiteral("egg") : QStringLiteral("stage1");
            patch.level = eggs ? 0 : 2;
            ctx.store.updatePet(id, patch);
        }
    });
}

// Times the way from the request to open the habitat page to its garden and its pets on screen.
class HabitatOpenTimer : public QObject {
public:
    explicit HabitatOpenTimer(rz::MainWindow& window) : m_window(window) {}
    void open() {
        m_clock.start();
        QObject::connect(&m_window, &rz::MainWindow::pageChanged, this, [this] { watch(); });
        m_window.showPage(QStringLiteral("habitat"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_view) {
            // After the paint has been handled.
            QTimer::singleShot(0, this, [this] { painted(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch() {
        auto* page = qobject_cast<rz::HabitatPage*>(m_window.currentPageWidget());
        if (!page)
            return;
        QObject::connect(&page->controller(), &rz::HabitatController::ready, this, [this, page] {
            m_view = page->view();
            if (m_view)
                m_view->viewport()->installEventFilter(this);
        });
    }
    void painted() {
        if (!m_view)
            return;
        if (m_garden < 0 && m_view->hasStarted())
            m_garden = m_clock.elapsed();
        if (m_garden >= 0 && m_view->hasSpawned()) {
            std::printf("habitat-open garden %lld pets %lld\n", static_cast<long long>(m_garden),
                        static_cast<long long>(m_clock.elapsed()));
            std::fflush(stdout);
            QCoreApplication::quit();
            m_view = nullptr;
        }
    }

    rz::MainWindow& m_window;
    QElapsedTimer m_clock;
    QPointer<rz::HabitatView> m_view;
    qint64 m_garden = -1;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString state = app.arguments().value(1, QStringLiteral("idle"));
    rz::Theme::apply(app);

    // The environment's fixed clock seeds the data; the window itself runs on the system clock.
    rz::test::WindowWorld env;
    const qint64 now = rz::SystemClock::instance().nowMs();
    const bool habitat = state.startsWith(QLatin1String("habitat"));
    if (habitat)
        seedHabitat(env, state == QLatin1String("habitat-still"));
    const bool session = state == QLatin1String("running") || state == QLatin1String("overdue") ||
                         state == QLatin1String("hidden");
    const bool tenYears = state.endsWith(QLatin1String("-10y"));
    if (tenYears) {
        env.access->runSync([](rz::DomainContext& ctx) {
            rz::ensureStarterPets(ctx);
            rz::claimRandomPet(ctx);
            rz::bench::fillTenYearHistory(static_cast<rz::SqliteStore&>(ctx.store).database(), true,
                                          rz::bench::lastDayForSystemClock());
        });
    }
    if (session) {
        const qint64 ago = state == QLatin1String("overdue") ? 26 * 60000 : 500000;
        env.clock.setMs(now - ago);
        env.access->runSync([](rz::DomainContext& ctx) {
            rz::ensureStarterPets(ctx);
            rz::claimRandomPet(ctx);
            rz::startFocusSession(ctx, 25);
        });
    }
    rz::AppContext context{env.shell,  *env.sql,       rz::SystemClock::instance(),
                           env.random, env.dir.path(), QString::fromLatin1(rz::AppConfig::databaseUrl)};
    SilentTone tone;
    rz::MainWindow window(context);
    window.setRingTone(&tone);
    FirstPaintProbe probe;
    window.installEventFilter(&probe);
    // Which page shows, for whoever reads the output to check that the state reached its page.
    QObject::connect(&window, &rz::MainWindow::pageChanged, &window, [](const QString& id) {
        std::printf("page %s\n", qPrintable(id));
        std::fflush(stdout);
    });
    window.show();
    if (state == QLatin1String("hidden"))
        QTimer::singleShot(1000, &window, [&] { window.hide(); });
    HabitatOpenTimer opener(window);
    if (state == QLatin1String("habitat-open"))
        QTimer::singleShot(1000, &window, [&] { opener.open(); });
    else if (habitat)
        window.showPage(QStringLiteral("habitat"));
    else if (state == QLatin1String("petdex") || state == QLatin1String("today-review") ||
             state == QLatin1String("data-center"))
        window.showPage(state);
    else if (tenYears)
        window.showPage(QStringLiteral("data-center"));
    bool recordsOpened = false;
    if (state == QLatin1String("all-records-10y")) {
        // The data center's button, found by its object name, once the data center shows its figures;
        // clicked from the event loop, not inside the signal of the page that the click closes.
        auto* center = window.currentPageWidget()->findChild<rz::DataCenterController*>();
        auto open = [&window, &recordsOpened] {
            if (recordsOpened)
                return;
            recordsOpened = true;
            if (auto* button =
                    window.currentPageWidget()->findChild<QAbstractButton*>(QStringLiteral("allRecords")))
                button->click();
        };
        if (center && center->loaded())
            QTimer::singleShot(0, &window, open);
        else if (center)
            QObject::connect(center, &rz::DataCenterController::changed, &window, [center, open] {
                if (center->loaded())
                    QTimer::singleShot(0, center, open);
            });
    }
    if (state == QLatin1String("habitat-minimised"))
        QTimer::singleShot(2000, &window, [&] { window.showMinimized(); });
    if (state == QLatin1String("habitat-left"))
        QTimer::singleShot(10000, &window, [&] {
            if (QWidget* page = window.currentPageWidget())
                QObject::connect(page, &QObject::destroyed, [] {
                    std::printf("habitat-left\n");
                    std::fflush(stdout);
                });
            window.showPage(QStringLiteral("timer"));
        });
    return app.exec();
}
