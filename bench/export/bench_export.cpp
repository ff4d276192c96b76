// The history export on five years of heavy use, in both formats. `bench_export --make-history FILE`
// only writes that database, for measuring the rororoz-export program as a whole process.

#include "FiveYearHistory.h"
#include "export/HistoryExport.h"

#include "persistence/Migrations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace rz;

namespace {

// The migrations come first because the fill only inserts rows into tables that must already
// exist.
void makeHistory(const QString& path) {
    Database db = Database::open(path);
    applyMigrations(db, appMigrations());
    bench::fillFiveYearHistory(db);
}

struct Fixture {
    // Members are initialised in declaration order, so the folder must stay above the two paths
    // derived from it.
    QTemporaryDir dir;
    QString database = dir.filePath(QStringLiteral("zazazuv.db"));
    QString out = dir.filePath(QStringLiteral("out"));
    Fixture() {
        makeHistory(database);
        QDir().mkpath(out);
    }
};

Fixture& fixture() {
    // Built on the first call and then shared by both formats, so the slow fill happens once per
    // run.
    static Fixture f;
    return f;
}

void BM_export(benchmark::State& state, ExportFormat format) {
    // Fetched before the loop, which keeps building the history out of the measured time.
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(exportHistory({f.database, format, f.out, bench::zone, bench::nowMs}));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Handled before benchmark::Initialize, so the library never sees this flag.
    if (argc == 3 && std::strcmp(argv[1], "--make-history") == 0) {
        makeHistory(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    // Real time also counts waiting for the disk, which CPU time would leave out.
    benchmark::RegisterBenchmark("exportHistory/csv/5y", BM_export, ExportFormat::Csv)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("exportHistory/json/5y", BM_export, ExportFormat::Json)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
