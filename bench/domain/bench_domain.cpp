// The domain operations the pages run most, on an empty database and on five years of heavy use,
// measured against a bare sqlite3 loop that reads the sessions, interruptions and thoughts whole.
// After the run it prints each operation's cost as a ratio of that bare read.

#include "FiveYearHistory.h"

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
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace rz;
using namespace rz::bench;

namespace {

// One database with its service, store and context, kept for the whole run.
struct History {
    QTemporaryDir dir;
    FixedClock clock{nowMs, zone};
    SeededRandom random{7};
    std::unique_ptr<SqlService> service;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<DomainContext> ctx;

    explicit History(bool heavy) {
        service = std::make_unique<SqlService>(dir.path(), appMigrations());
        store = std::make_unique<SqliteStore>(*service, clock, QString::fromLatin1(AppConfig::databaseUrl));
        ctx = std::make_unique<DomainContext>(DomainContext{*store, clock, random});
        service->runSync([&] {
            ensureStarterPets(*ctx);
            if (heavy)
                fillFiveYearHistory(store->database());
        });
    }

    template <class F> auto run(F f) {
        return service->runSync([&] { return f(*ctx); });
    }
    QString databaseFile() const { return dir.filePath(QStringLiteral("zazazuv.db")); }
};

History& history(bool heavy) {
    static std::map<bool, std::unique_ptr<History>> histories;
    auto& h = histories[heavy];
    if (!h)
        h = std::make_unique<History>(heavy);
    return *h;
}

void BM_initializeDatabase(benchmark::State& state, bool heavy) {
    History& h = history(heavy);
    for (auto _ : state)
        h.run([](DomainContext& c) { c.store.ensureInitialized(); });
}

void BM_loadTodaySnapshot(benchmark::State& state, bool heavy) {
    History& h = history(heavy);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return loadTodaySnapshot(c); }));
}

void BM_completeFocusSession(benchmark::State& state, bool heavy) {
    History& h = history(heavy);
    for (auto _ : state) {
        state.PauseTiming();
        h.run([](DomainContext& c) { return startFocusSession(c, 25); });
        state.ResumeTiming();
        benchmark::DoNotOptimize(h.run([](DomainContext& c) {
            return completeFocusSession(c, {3, 1, true, 25});
        }));
    }
}

void BM_countTotalPomodoros(benchmark::State& state, bool heavy) {
    History& h = history(heavy);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return countTotalPomodoros(c); }));
}

void BM_countMonthPomodoros(benchmark::State& state, bool heavy) {
    History& h = history(heavy);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return countMonthPomodoros(c); }));
}

void BM_computeStreakDays(benchmark::State& state, bool heavy) {
    History& h = history(heavy);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return computeStreakDays(c); }));
}

void BM_listDailyRecords(benchmark::State& state, bool heavy) {
    History& h = history(heavy);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.run([](DomainContext& c) { return listDailyRecords(c, 7); }));
}

// The yardstick: every row and column of the three growing tables, straight through the C interface.
void BM_bareFullRead(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(history(true).databaseFile());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the history database");
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        qint64 checksum = 0;
        for (const char* sql : {"SELECT * FROM pomodoro_sessions", "SELECT * FROM interruptions",
                                "SELECT * FROM stray_thoughts"}) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            const int columns = sqlite3_column_count(stmt);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int i = 0; i < columns; ++i) {
                    if (sqlite3_column_type(stmt, i) == SQLITE_TEXT)
                        checksum += sqlite3_column_bytes(stmt, i) + sqlite3_column_text(stmt, i)[0];
                    else
                        checksum += sqlite3_column_int64(stmt, i);
                }
            sqlite3_finalize(stmt);
        }
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_close(db);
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
    for (bool heavy : {false, true}) {
        const std::string history = heavy ? "5y" : "empty";
        auto add = [&](const char* name, void (*fn)(benchmark::State&, bool)) {
            // Wall time: the work happens on the SQL thread while this one waits.
            benchmark::RegisterBenchmark((std::string(name) + "/" + history).c_str(), fn, heavy)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        };
        add("initializeDatabase", BM_initializeDatabase); // the part every operation pays first
        add("loadTodaySnapshot", BM_loadTodaySnapshot);
        add("completeFocusSession", BM_completeFocusSession);
        add("countTotalPomodoros", BM_countTotalPomodoros);
        add("countMonthPomodoros", BM_countMonthPomodoros);
        add("computeStreakDays", BM_computeStreakDays);
        add("listDailyRecords", BM_listDailyRecords);
    }
    benchmark::RegisterBenchmark("bareFullRead/5y", BM_bareFullRead)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto bare = reporter.times.find("bareFullRead/5y");
    if (bare == reporter.times.end() || bare->second <= 0) {
        std::printf("\nno bareFullRead/5y result: ratios not computed\n");
        return 0;
    }
    std::printf("\nCost relative to bareFullRead/5y (%.3f ms); goal: every 5y ratio <= 1.0\n", bare->second);
    bool allWithin = true;
    for (const auto& [name, time] : reporter.times) {
        if (name == bare->first)
            continue;
        const double ratio = time / bare->second;
        const bool heavy = name.size() > 3 && name.compare(name.size() - 3, 3, "/5y") == 0;
        if (heavy && ratio > 1.0)
            allWithin = false;
        std::printf("  %-30s %8.3f ms  ratio %.3f%s\n", name.c_str(), time, ratio,
                    heavy && ratio > 1.0 ? "  (above 1.0)" : "");
    }
    std::printf("%s\n", allWithin ? "all 5y operations within the bare full read"
                                  : "some 5y operations cost more than the bare full read");
    return 0;
}
