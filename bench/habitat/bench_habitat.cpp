// Habitat costs per frame: path finding on the shipped garden, a second of 100 wandering pets, and
// measuring a real frames resource. Each figure is also reported against the 60 fps frame budget.
#include "core/Random.h"
#include "habitat/GridMapData.h"
#include "habitat/HabitatSupport.h"
#include "habitat/PetVisualResolver.h"
#include "habitat/UnitManager.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace rz;

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

// Quiet: a hundred pets would otherwise fill the log with their set-up lines.
void silenceLog() {
    setHabitatLogSink([](HabitatLogLevel, const QString&) {});
    QLoggingCategory::setFilterRules(QStringLiteral("rororoz.habitat.info=false"));
}

void BM_FindPathAcrossShippedMap(benchmark::State& state) {
    GridMapData grid;
    grid.map_data_path = QStringLiteral(ROROROZ_HABITAT_SHIPPED_MAP);
    grid.start();
    for (auto _ : state) {
        auto path = grid.find_path({11, 3}, {17, 14});
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_FindPathAcrossShippedMap);

// One simulated second (60 frame steps) of 100 pets wandering on an open 20 × 20 grid.
void BM_HundredPetsOneSecond(benchmark::State& state) {
    GridMapData grid; // no map data: all open
    SeededRandom random(7);
    UnitManager manager(grid, &random);
    std::vector<Json> pets;
    for (int i = 0; i < 100; ++i)
        pets.push_back(Json{{"id", i + 1},
                            {"name", "pet"},
                            {"key", "leafSprite"},
                            {"stage", "stage1"},
                            {"spawn_x", (i / 10) * 2},
                            {"spawn_y", (i % 10) * 2}});
    manager.spawn_pets(pets);
    // Past the start, so that the measured seconds have pets in every state.
    for (int i = 0; i < 600; ++i)
        manager.update(kFrameBudgetSeconds);
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 60; ++frame)
            manager.update(kFrameBudgetSeconds);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    // Wall time of one frame step as a share of the 60 fps frame budget (0.02 would be 2 %).
    state.counters["step_per_budget"] =
        seconds / (60.0 * static_cast<double>(state.iterations())) / kFrameBudgetSeconds;
}
BENCHMARK(BM_HundredPetsOneSecond)->Unit(benchmark::kMillisecond);

void BM_MetricsFromRealFrames(benchmark::State& state) {
    const auto frames = SpriteFrames::load_file(QString::fromLatin1(PetVisualResolver::DEFAULT_FRAMES));
    if (!frames) {
        state.SkipWithError("no frames resource in the built assets (build the art first)");
        return;
    }
    for (auto _ : state) {
        auto metrics = PetVisualResolver::metrics_from_frames(*frames, {0.3, 0.3});
        benchmark::DoNotOptimize(metrics);
    }
}
BENCHMARK(BM_MetricsFromRealFrames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    silenceLog();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
