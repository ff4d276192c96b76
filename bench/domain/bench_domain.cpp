// The domain operations the pages run most, each case on a fresh copy of the history it names: an
// empty file, five years of heavy use, ten years of daily use with a few days off, and the same ten
// years without a day off (whose streak is 3,650 days). After the run it prints each operation's cost
// on the long histories as a multiple of its cost on the empty file.

#include "TenYearHistory.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Instant.h"
#include "core/Random.h"
#include "domain/DomainContext.h"
#include "domain/FocusSessions.h"
#include "domain/PetGrowth.h"
#include "domain/Statistics.h"
#include "persistence/Migrations.h"
#include "persistence/SqlService.h"
#include "persistence/SqliteStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace rz;
using namespace rz::bench;

namespace {

enum class Kind { empty, fiveYears, tenYears, tenYearsEveryDay };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::empty:
        return "empty";
    case Kind::fiveYears:
        return "5y";
    case Kind::tenYears:
        return "10y";
    case Kind::tenYearsEveryDay:
        return "10y-everyday";
    }
    return "?";
}

const QString databaseName = QStringLiteral("zazazuv.db");

// A database with its service, store and context.
struct History {
    FixedClock clock{nowMs, zone};
    SeededRandom random{7};
    std::unique_ptr<SqlService> service;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<DomainContext> ctx;

    explicit History(const QString& directory) {
        service = std::make_unique<SqlService>(directory, appMigrations());
        store = std::make_unique<SqliteStore>(*service, clock, QString::fromLatin1(AppConfig::databaseUrl));
        ctx = std::make_unique<DomainContext>(DomainContext{*store, clock, random});
    }

    template <class F> auto run(F f) {
        return service->runSync([&] { return f(*ctx); });
    }
};

// Each kind's file is made once per run (the starter eggs, then the history) and closed.
QString templateFile(Kind kind) {
    static std::map<Kind, std::unique_ptr<QTemporaryDir>> made;
    auto& dir = made[kind];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        History h(dir->path());
        h.run([&](DomainContext& c) {
            ensureStarterPets(c);
            Database& db = h.store->database();
            if (kind == Kind::fiveYears)
                fillFiveYearHistory(db);
            else if (kind == Kind::tenYears || kind == Kind::tenYearsEveryDay)
                fillTenYearHistory(db, kind == Kind::tenYears);
            h.service->close();
        });
    }
    return dir->filePath(databaseName);
}

// A fresh copy of a kind's file, opened and initialised, so that a case starts from exactly the
// history it names and leaves nothing behind for the next one.
struct Copy {
    QTemporaryDir dir;
    std::unique_ptr<History> history;

    explicit Copy(Kind kind) {
        if (!QFile::copy(templateFile(kind), dir.filePath(databaseName)))
            std::fprintf(stderr, "cannot copy the %s history\n", nameOf(kind));
        history = std::make_unique<History>(dir.path());
        history->run([](DomainContext& c) { c.store.ensureInitialized(); });
    }
    template <class F> auto run(F f) { return history->run(f); }
};

void BM_initializeDatabase(benchmark::State& state, Kind kind) {
    Copy h(kind);
    for (auto _ : state)
        h.run([](DomainContext& c) { c.store.ensureInitialized(); });
}

// The one-time cost of the indexes on a file an older copy made: the initialisation that builds them.
void BM_firstIndexBuild(benchmark::State& state, Kind kind) {
    Copy h(kind);
    for (auto _ : state) {
        state.PauseTiming();
        h.run([&](DomainContext&) {
            Database& db = h.history->store->database();
            for (const SqlRow& row :
                 db.select(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND name LIKE "
                                          "'rz\\_idx\\_%' ESCAPE '\\'")))
                db.execute(QStringLiteral("DROP INDEX %1").arg(row.value(u"name").toString()));
        });
        state.ResumeTiming();
        h.run([](DomainContext& c) { c.store.ensureInitialized(); });
    }
}

void BM_loadTodaySnapshot(benchmark::State& state, Kind kind) {
    Copy h(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return loadTodaySnapshot(c); }));
}

// The session is started before and removed after each timed completion, so every iteration completes
// one session on the same history.
void BM_completeFocusSession(benchmark::State& state, Kind kind) {
    Copy h(kind);
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = h.run([](DomainContext& c) { return startFocusSession(c, 25).id; });
        state.ResumeTiming();
        benchmark::DoNotOptimize(h.run([](DomainContext& c) {
            return completeFocusSession(c, {3, 1, true, 25});
        }));
        state.PauseTiming();
        h.run([&](DomainContext&) {
            h.history->store->database().execute(
                QStringLiteral("DELETE FROM pomodoro_sessions WHERE id = $1"), {id});
        });
        state.ResumeTiming();
    }
}

void BM_countTotalPomodoros(benchmark::State& state, Kind kind) {
    Copy h(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return countTotalPomodoros(c); }));
}

void BM_countMonthPomodoros(benchmark::State& state, Kind kind) {
    Copy h(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return countMonthPomodoros(c); }));
}

void BM_computeStreakDays(benchmark::State& state, Kind kind) {
    Copy h(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return computeStreakDays(c); }));
}

void BM_listDailyRecords(benchmark::State& state, Kind kind) {
    Copy h(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return listDailyRecords(c, 7); }));
}

void BM_loadDataCenterStats(benchmark::State& state, Kind kind) {
    Copy h(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return loadDataCenterStats(c, 7); }));
}

// Keeps each benchmark's time per iteration for the ratios printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // Names stay "<operation>/<history>": the wall-time marker is dropped from them.
        std::vector<Run> named = runs;
        for (Run& run : named) {
            run.run_name.time_type.clear();
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(named);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    struct Operation {
        const char* name;
        void (*fn)(benchmark::State&, Kind);
    };
    const Operation operations[] = {
        {"initializeDatabase", BM_initializeDatabase}, // the part every operation pays first
        {"firstIndexBuild", BM_firstIndexBuild},           {"loadTodaySnapshot", BM_loadTodaySnapshot},
        {"completeFocusSession", BM_completeFocusSession}, {"countTotalPomodoros", BM_countTotalPomodoros},
        {"countMonthPomodoros", BM_countMonthPomodoros},   {"computeStreakDays", BM_computeStreakDays},
        {"listDailyRecords", BM_listDailyRecords},         {"loadDataCenterStats", BM_loadDataCenterStats},
    };
    for (const Operation& op : operations)
        for (Kind kind : {Kind::empty, Kind::fiveYears, Kind::tenYears, Kind::tenYearsEveryDay}) {
            // The history without a day off differs from the other only in its streak.
            const bool streakFigure =
                std::string(op.name) == "computeStreakDays" || std::string(op.name) == "loadDataCenterStats";
            if (kind == Kind::tenYearsEveryDay && !streakFigure)
                continue;
            // Once per file, on the SQL thread: no goal against the empty file.
            if (std::string(op.name) == "firstIndexBuild" && kind != Kind::tenYears)
                continue;
            // Wall time: the work happens on the SQL thread while this one waits.
            benchmark::RegisterBenchmark((std::string(op.name) + "/" + nameOf(kind)).c_str(), op.fn, kind)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Goal: on ten years, at most twice the empty file (the history without a day off is exempt: its
    // streak walks 3,650 days); the total count within 3 ms.
    std::printf("\nCost on a long history as a multiple of the empty file\n");
    std::printf("  %-22s %10s %10s %6s %10s %6s %14s\n", "operation", "empty ms", "5y ms", "x", "10y ms", "x",
                "10y-everyday");
    bool allWithin = true;
    for (const Operation& op : operations) {
        auto time = [&](Kind kind) {
            const auto it = reporter.times.find(std::string(op.name) + "/" + nameOf(kind));
            return it == reporter.times.end() ? -1.0 : it->second;
        };
        const double empty = time(Kind::empty), five = time(Kind::fiveYears), ten = time(Kind::tenYears);
        if (ten >= 0 && empty < 0)
            std::printf("  %-22s %10s %10s %6s %10.3f\n", op.name, "", "", "", ten);
        if (empty <= 0 || ten < 0)
            continue;
        const bool isTotal = std::string(op.name) == "countTotalPomodoros";
        const bool within = isTotal ? ten <= 3.0 : ten / empty <= 2.0;
        allWithin = allWithin && within;
        const double everyDay = time(Kind::tenYearsEveryDay);
        char everyDayText[32] = "";
        if (everyDay >= 0)
            std::snprintf(everyDayText, sizeof everyDayText, "%.3f ms", everyDay);
        std::printf("  %-22s %10.3f %10.3f %6.2f %10.3f %6.2f %14s%s\n", op.name, empty, five, five / empty,
                    ten, ten / empty, everyDayText,
                    within ? "" : (isTotal ? "  (above 3 ms)" : "  (above 2x)"));
    }
    std::printf("%s\n",
                allWithin ? "every 10y operation within its goal" : "some 10y operations miss their goal");
    return 0;
}
