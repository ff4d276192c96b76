// Page switch to painted with data, on the five-year history: the real main window over that database,
// with the history's clock. For each page (pet index, today review, data center, every record) it
// switches from the timer page, waits for the page's data to arrive and for the first paint of the page
// after that, and prints the median and the slowest of the runs in milliseconds; then, on the page of
// every record, the same from a click on the year switcher to the other year painted.
//   rororoz-bench-page-switch [RUNS]

#include "FiveYearHistory.h"
#include "testkit/WindowWorld.h"

#include "domain/PetGrowth.h"
#include "persistence/SqliteStore.h"
#include "ui/common/Theme.h"
#include "ui/datacenter/DataCenterController.h"
#include "ui/petdex/PetdexController.h"
#include "ui/records/AllRecordsController.h"
#include "ui/review/ReviewController.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/TimerController.h"
#include "ui/timer/TimerPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Notes the first paint of the watched page (or a widget inside it) once its data has arrived.
class PaintWatch : public QObject {
public:
    QWidget* page = nullptr;
    bool dataArrived = false;
    qint64 paintedAt = -1;
    QElapsedTimer* clock = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && dataArrived && paintedAt < 0 && page) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && (w == page || page->isAncestorOf(w)))
                paintedAt = clock->nsecsElapsed();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rz::Theme::apply(app);
    const int runs = std::max(1, app.arguments().value(1, QStringLiteral("15")).toInt());

    rz::test::WindowWorld env;
    env.clock.setTimeZone(rz::bench::zone);
    env.clock.setMs(rz::bench::nowMs);
    env.access->runSync([](rz::DomainContext& ctx) {
        rz::ensureStarterPets(ctx);
        rz::claimRandomPet(ctx);
        rz::bench::fillFiveYearHistory(static_cast<rz::SqliteStore&>(ctx.store).database());
    });

    rz::MainWindow window(*env.context);
    window.resize(1280, 860);
    window.show();
    // Lets the window come to rest between runs.
    auto settle = [](int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    if (!rz::test::WindowWorld::waitUntil(
            [&] { return window.timerPage() && !window.timerPage()->controller().isRestoring(); }, 20000)) {
        std::fprintf(stderr, "the timer page did not load\n");
        return 1;
    }
    settle(300);

    PaintWatch watch;
    QElapsedTimer clock;
    watch.clock = &clock;
    app.installEventFilter(&watch);

    const QString pages[] = {QStringLiteral("petdex"), QStringLiteral("today-review"),
                             QStringLiteral("data-center"), QStringLiteral("all-records")};
    std::map<QString, std::vector<double>> times;
    for (int run = 0; run < runs; ++run) {
        for (const QString& id : pages) {
            window.showPage(QStringLiteral("timer"));
            settle(150);
            watch.dataArrived = false;
            watch.paintedAt = -1;
            clock.start();
            window.showPage(id);
            QWidget* page = window.currentPageWidget();
            watch.page = page;
            // The data has arrived when the page's controller holds it.
            auto arrived = [&]() -> bool {
                if (auto* c = page->findChild<rz::PetdexController*>())
                    return c->visible().size() > 7;
                if (auto* c = page->findChild<rz::ReviewController*>())
                    return c->completedCount() > 0;
                if (auto* c = page->findChild<rz::DataCenterController*>())
                    return c->loaded();
                if (auto* c = page->findChild<rz::AllRecordsController*>())
                    return c->loaded();
                return false;
            };
            auto mark = [&] {
                if (arrived())
                    watch.dataArrived = true;
            };
            if (auto* c = page->findChild<rz::PetdexController*>())
                QObject::connect(c, &rz::PetdexController::changed, &watch, mark);
            if (auto* c = page->findChild<rz::ReviewController*>())
                QObject::connect(c, &rz::ReviewController::changed, &watch, mark);
            if (auto* c = page->findChild<rz::DataCenterController*>())
                QObject::connect(c, &rz::DataCenterController::changed, &watch, mark);
            if (auto* c = page->findChild<rz::AllRecordsController*>())
                QObject::connect(c, &rz::AllRecordsController::changed, &watch, mark);
            if (!rz::test::WindowWorld::waitUntil([&] { return watch.paintedAt >= 0; }, 20000)) {
                std::fprintf(stderr, "%s: never painted with its data\n", qPrintable(id));
                return 1;
            }
            times[id].push_back(watch.paintedAt / 1e6);
        }
    }
    // Year switches on the page of every record: a year back, then forward again, each to painted.
    window.showPage(QStringLiteral("all-records"));
    auto* records = window.currentPageWidget()->findChild<rz::AllRecordsController*>();
    watch.page = window.currentPageWidget();
    if (!rz::test::WindowWorld::waitUntil([&] { return records->loaded(); }, 20000))
        return 1;
    settle(150);
    QObject::connect(records, &rz::AllRecordsController::changed, &watch, [&] {
        if (!records->loading())
            watch.dataArrived = true;
    });
    for (int run = 0; run < runs; ++run) {
        for (const int delta : {-1, 1}) {
            watch.dataArrived = false;
            watch.paintedAt = -1;
            clock.start();
            records->stepYear(delta);
            if (!rz::test::WindowWorld::waitUntil([&] { return watch.paintedAt >= 0; }, 20000)) {
                std::fprintf(stderr, "year switch: never painted\n");
                return 1;
            }
            times[QStringLiteral("year switch")].push_back(watch.paintedAt / 1e6);
            settle(50);
        }
    }
    std::printf("page switch to painted with data, five-year history, %d runs (ms)\n", runs);
    for (const QString& id : pages) {
        auto v = times[id];
        std::sort(v.begin(), v.end());
        std::printf("  %-14s median %7.1f   slowest %7.1f\n", qPrintable(id), v[v.size() / 2], v.back());
    }
    auto v = times[QStringLiteral("year switch")];
    std::sort(v.begin(), v.end());
    std::printf("  %-14s median %7.1f   slowest %7.1f\n", "year switch", v[v.size() / 2], v.back());
    return 0;
}
