// The drawn habitat per frame: one simulation step of 100 wandering pets on the shipped garden plus the
// repaint of what changed, in the page's size (1196 × 860, the main window's page area), offscreen.
// The figure to hold: step + repaint ≤ 8 ms (half a 60 fps frame). Also reported: the same with the
// three starters, and a full repaint of the garden for scale.
#include "core/Random.h"
#include "habitat/HabitatSupport.h"
#include "habitat/PetPayload.h"
#include "habitat/scene/HabitatScene.h"
#include "habitat/scene/HabitatView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace rz;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const QSize kPageArea(1196, 860);

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// An embedded view handed `count` pets on open cells of the shipped garden, shown and past its start.
struct Garden {
    QObject page;
    SeededRandom random{11};
    std::unique_ptr<HabitatView> view;
    PaintCounter counter;

    explicit Garden(int count) {
        HabitatView::Options options;
        options.embedder = &page;
        options.random = &random;
        view = std::make_unique<HabitatView>(options);
        view->resize(kPageArea);
        view->show();
        Json pets = Json::array();
        const char* species[] = {"fireChicken", "leafSprite", "lumewingBeast"};
        for (int i = 0; i < count; ++i)
            pets.push_back(Json{{"id", i + 1},
                                {"name", "宠物" + std::to_string(i + 1)},
                                {"key", species[i % 3]},
                                {"stage", "stage" + std::to_string(1 + i % 3)},
                                {"spawn_x", 11},
                                {"spawn_y", 11}}); // duplicates move to free cells around
        view->postMessage(
            QByteArray::fromStdString(Json{{"type", INIT_PETS_MESSAGE_TYPE}, {"pets", pets}}.dump()), &page);
        QElapsedTimer waited;
        waited.start();
        while (!view->hasSpawned() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        view->viewport()->installEventFilter(&counter);
        // Into the wandering, with every picture decoded and scaled once.
        for (int i = 0; i < 600; ++i)
            frame();
    }

    // One step, then the event loop until the view has repainted what changed (or nothing changed).
    void frame() {
        view->advance(kFrame);
        const int before = counter.paints;
        for (int spins = 0; spins < 4 && counter.paints == before; ++spins)
            QCoreApplication::processEvents();
    }
};

void runFrames(benchmark::State& state, int pets) {
    Garden garden(pets);
    if (!garden.view->hasSpawned()) {
        state.SkipWithError("the habitat did not start");
        return;
    }
    const int paintsBefore = garden.counter.paints;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        garden.frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double perFrame = seconds / double(state.iterations());
    state.counters["ms_per_frame"] = perFrame * 1000;
    state.counters["share_of_8ms"] = perFrame / 0.008;
    state.counters["repaints_per_frame"] =
        double(garden.counter.paints - paintsBefore) / double(state.iterations());
}

void BM_HundredPetsStepAndRepaint(benchmark::State& state) {
    runFrames(state, 100);
}
BENCHMARK(BM_HundredPetsStepAndRepaint)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ThreePetsStepAndRepaint(benchmark::State& state) {
    runFrames(state, 3);
}
BENCHMARK(BM_ThreePetsStepAndRepaint)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// For scale: the whole page area repainted (the garden, every pet and label).
void BM_FullRepaint(benchmark::State& state) {
    Garden garden(3);
    for (auto _ : state)
        garden.view->viewport()->repaint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setHabitatLogSink([](HabitatLogLevel, const QString&) {});
    QLoggingCategory::setFilterRules(
        QStringLiteral("rororoz.habitat.info=false\nrororoz.habitat.warning=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
