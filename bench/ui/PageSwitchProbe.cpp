// Page switch to painted with data, on the five-year history (or the ten-year one with days off): the
// real main window over that database, with the history's clock. For each page (pet index, today
// review, data center, every record) it switches from the timer page, waits for the page's data to
// arrive and for the first paint of the page after that (handled and flushed), and prints the median
// and the slowest of the runs in milliseconds. Then the page of every record as a user opens it: from a
// click on the data center's "all records" button (the data center showing its figures) to the page
// painted with its data; and on that page, from a click on the year switcher's arrows to the other year
// painted.
//   rororoz-bench-page-switch [RUNS] [--ten-years]

#include "FiveYearHistory.h"
#include "TenYearHistory.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Notes the first paint of the watched page (or a widget inside it) once its data has arrived, at the
// moment that paint (and the rest of the window's) has been handled and flushed.
class PaintWatch : public QObject {
public:
    QWidget* page = nullptr;
    bool dataArrived = false;
    bool painting = false;
    qint64 paintedAt = -1;
    QElapsedTimer* clock = nullptr;

    void reset() {
        dataArrived = false;
        painting = false;
        paintedAt = -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && dataArrived && !painting && page) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && (w == page || page->isAncestorOf(w))) {
                painting = true;
                QTimer::singleShot(0, this, [this] { paintedAt = clock->nsecsElapsed(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rz::Theme::apply(app);
    QStringList args = app.arguments().mid(1);
    const bool tenYears = args.removeAll(QStringLiteral("--ten-years")) > 0;
    const int runs = std::max(1, args.value(0, QStringLiteral("15")).toInt());

    rz::test::WindowWorld env;
    env.clock.setTimeZone(rz::bench::zone);
    env.clock.setMs(rz::bench::nowMs);
    env.access->runSync([tenYears](rz::DomainContext& ctx) {
        rz::ensureStarterPets(ctx);
        rz::claimRandomPet(ctx);
        auto& db = static_cast<rz::SqliteStore&>(ctx.store).database();
        if (tenYears)
            rz::bench::fillTenYearHistory(db, true);
        else
            rz::bench::fillFiveYearHistory(db);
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
            watch.reset();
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
    // The page of every record opened by a click in the data center, the data center showing its figures.
    const QString fromCenter = QStringLiteral("all-records from the data center (click)");
    rz::AllRecordsController* records = nullptr;
    for (int run = 0; run < runs; ++run) {
        window.showPage(QStringLiteral("data-center"));
        auto* center = window.currentPageWidget()->findChild<rz::DataCenterController*>();
        if (!center || !rz::test::WindowWorld::waitUntil([&] { return center->loaded(); }, 20000)) {
            std::fprintf(stderr, "the data center did not load\n");
            return 1;
        }
        settle(150);
        auto* button = window.currentPageWidget()->findChild<QAbstractButton*>(QStringLiteral("allRecords"));
        if (!button) {
            std::fprintf(stderr, "no \"allRecords\" button on the data center\n");
            return 1;
        }
        watch.reset();
        QMetaObject::Connection pageShown =
            QObject::connect(&window, &rz::MainWindow::pageChanged, &watch, [&](const QString& id) {
                if (id != QLatin1String("all-records"))
                    return;
                watch.page = window.currentPageWidget();
                records = watch.page->findChild<rz::AllRecordsController*>();
                if (records)
                    QObject::connect(records, &rz::AllRecordsController::changed, &watch, [&] {
                        if (records->loaded() && !records->loading())
                            watch.dataArrived = true;
                    });
            });
        clock.start();
        button->click();
        const bool painted = rz::test::WindowWorld::waitUntil([&] { return watch.paintedAt >= 0; }, 20000);
        QObject::disconnect(pageShown);
        if (!painted) {
            std::fprintf(stderr, "all-records: never painted with its data\n");
            return 1;
        }
        times[fromCenter].push_back(watch.paintedAt / 1e6);
        settle(100);
    }
    // Year switches on the page of every record, by clicks on the switcher's arrows: a year back, then
    // forward again, each to painted.
    settle(150);
    QObject::connect(records, &rz::AllRecordsController::changed, &watch, [&] {
        if (!records->loading())
            watch.dataArrived = true;
    });
    const QString yearSwitch = QStringLiteral("year switch (click)");
    for (int run = 0; run < runs; ++run) {
        for (const char* arrow : {"earlierYear", "laterYear"}) {
            auto* button = watch.page->findChild<QAbstractButton*>(QString::fromLatin1(arrow));
            if (!button || !button->isEnabled()) {
                std::fprintf(stderr, "year switch: no enabled \"%s\" button\n", arrow);
                return 1;
            }
            watch.reset();
            clock.start();
            button->click();
            if (!rz::test::WindowWorld::waitUntil([&] { return watch.paintedAt >= 0; }, 20000)) {
                std::fprintf(stderr, "year switch: never painted\n");
                return 1;
            }
            times[yearSwitch].push_back(watch.paintedAt / 1e6);
            settle(50);
        }
    }
    std::printf("page switch to painted with data, %s history, %d runs (ms)\n",
                tenYears ? "ten-year" : "five-year", runs);
    for (const QString& id : {pages[0], pages[1], pages[2], pages[3], fromCenter, yearSwitch}) {
        auto v = times[id];
        std::sort(v.begin(), v.end());
        const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        std::printf("  %-42s median %7.1f   slowest %7.1f\n", qPrintable(id), median, v.back());
    }
    return 0;
}
