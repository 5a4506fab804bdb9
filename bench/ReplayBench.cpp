// Replay of long records: GoToEnd from the empty board and StepBack at the end,
// each beside a floor (the same entries written into a bare 22 x 22 array) and
// the heap the game holds afterwards. After the run, a table of the ratios the
// replay must meet; the program fails when one is missed (unless --no-goals).
#include "BenchSupport.h"
#include "RecordShapes.h"
#include "model/KarvoDoc.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <iostream>
#include <map>
#include <string>

namespace {

const int kSizes[] = {400, 10'000, 100'000, 1'000'000};

double HeapInUse()
{
    return static_cast<double>(mallinfo2().uordblks);
}

void Floor(benchmark::State& state, RecordShape shape, int size)
{
    const auto record = MakeRecord(shape, size);
    std::int32_t grid[kGridSize][kGridSize];
    for (auto _ : state) {
        std::memset(grid, 0, sizeof grid);
        std::int32_t n = 0;
        for (const BoardPoint p : record) {
            ++n;
            if (IsInGrid(p))
                grid[p.row][p.col] = n;
        }
        benchmark::DoNotOptimize(grid);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size);
}

void GoToEnd(benchmark::State& state, RecordShape shape, int size)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    const double before = HeapInUse();
    doc.m_moves = MakeRecord(shape, size);
    for (auto _ : state) {
        doc.GoToStart();
        doc.GoToEnd();
        benchmark::DoNotOptimize(doc.m_board);
    }
    state.counters["heap_MB"] = (HeapInUse() - before) / 1e6;
    state.counters["strings"] = static_cast<double>(doc.m_strings.Count());
    state.SetItemsProcessed(state.iterations() * size);
}

void StepBackAtEnd(benchmark::State& state, RecordShape shape, int size)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    doc.m_moves = MakeRecord(shape, size);
    for (auto _ : state) {
        state.PauseTiming();
        doc.GoToEnd();
        state.ResumeTiming();
        doc.StepBack();
        benchmark::DoNotOptimize(doc.m_board);
    }
    state.SetItemsProcessed(state.iterations() * size);
}

std::string Name(const char* what, RecordShape shape, int size)
{
    return std::string(what) + "/" + ShapeName(shape) + "/" + std::to_string(size);
}

// Prints the ratios; returns false when a goal is missed.
bool ReportGoals(const CTimesReporter& reporter)
{
    bool ok = true;
    auto get = [&](const std::string& key) { return reporter.Find(key); };
    std::cout << "\nshape      size      GoToEnd/floor  StepBack/GoToEnd  GoToEnd(x10 entries)/GoToEnd  GoToEnd ms  heap MB\n";
    for (const RecordShape shape : kAllShapes) {
        for (const int size : kSizes) {
            const auto* end = get(Name("GoToEnd", shape, size));
            const auto* floor = get(Name("Floor", shape, size));
            const auto* back = get(Name("StepBackAtEnd", shape, size));
            const auto* next = get(Name("GoToEnd", shape, size * 10));
            if (!end || !floor)
                continue;
            const double overFloor = end->ns / floor->ns;
            const double backRatio = back ? back->ns / end->ns : 0;
            const double growth = next ? next->ns / end->ns : 0;
            std::printf("%-10s %-9d %13.1f  %16.2f  %28.2f  %10.2f  %7.1f\n", ShapeName(shape).c_str(), size,
                        overFloor, backRatio, growth, end->ns / 1e6, end->counters.at("heap_MB"));
            // Small records are dominated by the fixed reset of the board; the per-entry goals hold from 10^4 on.
            if (size >= 10'000 && overFloor > 50)
                ok = false;
            if (back && size >= 10'000 && backRatio > 1.5)
                ok = false;
            if (next && size == 100'000 && growth > 12)
                ok = false;
            if (size == 1'000'000 && (end->ns > 1e9 || end->counters.at("heap_MB") > 400))
                ok = false;
        }
    }
    std::cout << (ok ? "all replay goals met\n" : "REPLAY GOALS MISSED\n");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const bool goals = !TakeFlag(argc, argv, "--no-goals");
    for (const RecordShape shape : kAllShapes) {
        for (const int size : kSizes) {
            benchmark::RegisterBenchmark(Name("Floor", shape, size).c_str(), Floor, shape, size);
            benchmark::RegisterBenchmark(Name("GoToEnd", shape, size).c_str(), GoToEnd, shape, size)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(Name("StepBackAtEnd", shape, size).c_str(), StepBackAtEnd, shape, size)->Unit(benchmark::kMicrosecond);
        }
    }
    return RunAndReport(argc, argv, goals, ReportGoals);
}
