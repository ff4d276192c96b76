// The map editor's import and export on the shipped map (277 pairs), and import of the largest file
// it accepts, next to the bare parse of the same text: what validation and counting add.

#include "MapFile.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace rz;
using namespace rz::mapeditor;

namespace {

QByteArray shipped() {
    QFile f(QStringLiteral(ROROROZ_SHIPPED_MAP));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A valid map file just under the size cap: pairs, most of them out of bounds, some repeated.
QByteArray largest() {
    QByteArray text = R"({"rows": 20, "cols": 20, "blocked_cells": [)";
    const QByteArray pair = "[7,21],";
    while (text.size() + pair.size() + 8 < kMaxMapFileBytes)
        text += pair;
    text += "[7,7]]}";
    return text;
}

void BM_ImportShipped(benchmark::State& state) {
    const QByteArray text = shipped();
    for (auto _ : state)
        benchmark::DoNotOptimize(importMapText(text));
}
BENCHMARK(BM_ImportShipped);

void BM_ParseShippedOnly(benchmark::State& state) {
    const QByteArray text = shipped();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(text));
}
BENCHMARK(BM_ParseShippedOnly);

void BM_ExportShipped(benchmark::State& state) {
    const std::vector<Cell> cells = importMapText(shipped()).cells;
    for (auto _ : state)
        benchmark::DoNotOptimize(mapDataText(cells));
}
BENCHMARK(BM_ExportShipped);

void BM_ImportLargest(benchmark::State& state) {
    const QByteArray text = largest();
    for (auto _ : state)
        benchmark::DoNotOptimize(importMapText(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ImportLargest)->Unit(benchmark::kMillisecond);

void BM_ParseLargestOnly(benchmark::State& state) {
    const QByteArray text = largest();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseLargestOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
