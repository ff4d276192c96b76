// The real program (host, services, migrations, windows, tray), timed from exec to the main window's
// first paint and to the last paint of the start: the first paint of the window once the timer page
// holds the day's figures. It quits the normal way right after that last paint (closing its database as
// the program does on quit) unless --stay is given.
//   rororoz-bench-startup --config DIR     runs on the configuration folder DIR/rororoz... (warm,
//                                          five-year or ten-year: whatever DIR holds)
//   rororoz-bench-startup --fresh BASE     runs on a new empty folder under BASE each time
//   rororoz-bench-startup --make-history DIR [--ten-years]
//                                          writes five years of heavy use (or the ten-year history with
//                                          days off) ending today into DIR's database and ends
// Prints "first-paint <realtime ns> <peak kB>" like the floor program, then "last-paint <realtime ns>
// <peak kB>" (the same instant when the figures were there for the first paint).

#include "FirstPaint.h"
#include "FiveYearHistory.h"
#include "TenYearHistory.h"

#include "app/RororozApp.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "domain/DomainContext.h"
#include "domain/PetGrowth.h"
#include "persistence/Migrations.h"
#include "persistence/SqlService.h"
#include "persistence/SqliteStore.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/TimerController.h"
#include "ui/timer/TimerPage.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char* argumentAfter(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

bool hasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

// Reports the first paint of the main window and the last paint of the start: the first paint of the
// window (or a widget in it) once its timer page has applied its first load, the day's figures. Only
// the window's public parts are read: the page it shows and whether that page's controller still waits
// for its first load. The load is applied on this thread and its view updated before the next paint, so
// any paint after it draws the figures. Each is reported once its paint has been handled and flushed;
// when the figures came before the first paint, both lines carry the same instant.
class StartPaintProbe : public QObject {
public:
    StartPaintProbe(rz::MainWindow& window, FirstPaintProbe::After after)
        : m_window(&window), m_after(after) {
        // A load that never arrives (a failed read leaves the page waiting) must not hold up a whole
        // series of runs: the run ends without a last paint, which the script reports as missing.
        if (after == FirstPaintProbe::After::Quit)
            QTimer::singleShot(20000, this, [this] {
                if (!m_lastSeen) {
                    std::fprintf(stderr, "no last paint within 20 s\n");
                    QCoreApplication::exit(1);
                }
            });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_lastSeen || event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !m_window || widget->window() != m_window)
            return QObject::eventFilter(watched, event);
        rz::TimerPage* page = m_window->timerPage();
        const bool figures = page && !page->controller().isRestoring();
        if (!m_firstSeen || figures) {
            const bool first = !m_firstSeen;
            m_firstSeen = true;
            m_lastSeen = figures;
            QTimer::singleShot(0, this, [this, first, figures] { report(first, figures); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report(bool first, bool last) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        const long long ns = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
        const long kb = FirstPaintProbe::peakResidentKb();
        if (first)
            std::printf("first-paint %lld %ld\n", ns, kb);
        if (last)
            std::printf("last-paint %lld %ld\n", ns, kb);
        std::fflush(stdout);
        if (last && m_after == FirstPaintProbe::After::Quit)
            QCoreApplication::quit();
    }

    QPointer<rz::MainWindow> m_window;
    FirstPaintProbe::After m_after;
    bool m_firstSeen = false;
    bool m_lastSeen = false;
};

int makeHistory(const char* base, bool tenYears) {
    qputenv("XDG_CONFIG_HOME", QByteArray(base));
    const QString folder = rz::configDirectory();
    QDir().mkpath(folder);
    rz::SqlService service(folder, rz::appMigrations());
    rz::FixedClock clock(rz::bench::nowMs, rz::bench::zone);
    rz::SeededRandom random{7};
    rz::SqliteStore store(service, clock, QString::fromLatin1(rz::AppConfig::databaseUrl));
    rz::DomainContext ctx{store, clock, random};
    service.runSync([&] {
        rz::ensureStarterPets(ctx);
        rz::claimRandomPet(ctx);
        if (tenYears)
            rz::bench::fillTenYearHistory(store.database(), true, rz::bench::lastDayForSystemClock());
        else
            rz::bench::fillFiveYearHistory(store.database(), rz::bench::lastDayForSystemClock());
    });
    std::printf("%s history written to %s\n", tenYears ? "ten-year" : "five-year", qPrintable(folder));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const char* dir = argumentAfter(argc, argv, "--make-history"))
        return makeHistory(dir, hasArgument(argc, argv, "--ten-years"));
    if (const char* dir = argumentAfter(argc, argv, "--config"))
        qputenv("XDG_CONFIG_HOME", QByteArray(dir));
    if (const char* base = argumentAfter(argc, argv, "--fresh")) {
        std::string pattern = std::string(base) + "/fresh-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        qputenv("XDG_CONFIG_HOME", QByteArray(pattern.c_str()));
    }
    const auto after =
        hasArgument(argc, argv, "--stay") ? FirstPaintProbe::After::Stay : FirstPaintProbe::After::Quit;
    std::unique_ptr<StartPaintProbe> probe;
    return rz::runRororoz(argc, argv, [&](QWidget& window) {
        if (auto* main = qobject_cast<rz::MainWindow*>(&window)) {
            probe = std::make_unique<StartPaintProbe>(*main, after);
            // On the whole application: the figures are in the side panel's and the page's children,
            // which repaint without a paint event of the window itself.
            qApp->installEventFilter(probe.get());
        }
    });
}
