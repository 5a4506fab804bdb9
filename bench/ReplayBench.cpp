// Replay of long records: GoToEnd from the empty board and StepBack at the end,
// each beside a floor (the same entries written into a bare 22 x 22 array) and
// the heap the strings hold afterwards. Sizes and shapes run interleaved, with
// repetitions; after the run, a table of the ratios the replay must meet (median
// and range over the repetitions). The program fails when one is missed (unless
// --no-goals).
#include "BenchSupport.h"
#include "RecordShapes.h"
#include "model/KarvoDoc.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>

namespace {

const int kSizes[] = {400, 10'000, 100'000, 1'000'000};

// The goals: per entry against the floor (from 10^4 entries on, below which the
// board's fixed reset dominates), growth from 10^5 to 10^6 entries, StepBack
// against GoToEnd, and the strings' storage against the record's own size.
constexpr double kMaxOverFloor = 25;
constexpr double kMaxGrowth = 11;
constexpr double kMaxStepBack = 1.2;
constexpr double kMaxStorageOverRecord = 2;

// The crowded record is there to show that searches stay linear; only its growth is judged.
bool JudgedInFull(RecordShape shape)
{
    return shape != RecordShape::CrowdedCell;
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
    doc.LoadRecord(MakeRecord(shape, size));
    const double before = HeapBytesInUse();   // the record itself is not counted
    for (auto _ : state) {
        doc.GoToStart();
        doc.GoToEnd();
        benchmark::DoNotOptimize(doc.CellAt({kCentre, kCentre}));
    }
    state.counters["heap_MB"] = (HeapBytesInUse() - before) / 1e6;
    state.counters["record_MB"] = static_cast<double>(doc.Moves().capacity() * sizeof(BoardPoint)) / 1e6;
    state.counters["strings"] = static_cast<double>(doc.Strings().Count());
    state.SetItemsProcessed(state.iterations() * size);
}

void StepBackAtEnd(benchmark::State& state, RecordShape shape, int size)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    doc.LoadRecord(MakeRecord(shape, size));
    for (auto _ : state) {
        state.PauseTiming();
        doc.GoToEnd();
        state.ResumeTiming();
        doc.StepBack();
        benchmark::DoNotOptimize(doc.CellAt({kCentre, kCentre}));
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
    auto miss = [&](bool missed) {
        ok = ok && !missed;
        return missed ? " !" : "";
    };
    std::printf("\nMedian (range) over the repetitions; goals: GoToEnd/floor <= %.0f from 10^4 entries, "
                "growth x10 entries <= %.0f (10^5 to 10^6), StepBack/GoToEnd <= %.1f, "
                "strings' heap <= %.0f x the record at 10^6 (crowded: growth only); ! marks a miss\n",
                kMaxOverFloor, kMaxGrowth, kMaxStepBack, kMaxStorageOverRecord);
    std::printf("%-10s %-8s %-24s %-22s %-24s %-22s %s\n", "shape", "size", "GoToEnd/floor", "StepBack/GoToEnd",
                "growth (x10 entries)", "GoToEnd ms", "heap MB (record MB)");
    for (const RecordShape shape : kAllShapes) {
        for (const int size : kSizes) {
            const auto* end = reporter.Find(Name("GoToEnd", shape, size));
            const auto* floor = reporter.Find(Name("Floor", shape, size));
            const auto* back = reporter.Find(Name("StepBackAtEnd", shape, size));
            const auto* next = reporter.Find(Name("GoToEnd", shape, size * 10));
            if (!end || !floor)
                continue;
            const CSpread overFloor = RatioOf(*end, *floor);
            std::string line = overFloor.Text("%.1f") + miss(JudgedInFull(shape) && size >= 10'000 && overFloor.median > kMaxOverFloor);
            std::printf("%-10s %-8d %-24s ", ShapeName(shape).c_str(), size, line.c_str());
            line = back ? RatioOf(*back, *end).Text() + miss(size >= 10'000 && RatioOf(*back, *end).median > kMaxStepBack) : "";
            std::printf("%-22s ", line.c_str());
            line = next ? RatioOf(*next, *end).Text() + miss(size == 100'000 && RatioOf(*next, *end).median > kMaxGrowth) : "";
            std::printf("%-24s ", line.c_str());
            CSpread ms = TimeOf(*end);
            ms = {ms.median / 1e6, ms.low / 1e6, ms.high / 1e6};
            const CSpread heap = CounterOf(*end, "heap_MB");
            const double record = CounterOf(*end, "record_MB").median;
            line = heap.Text("%.1f") + miss(JudgedInFull(shape) && size == 1'000'000 && heap.high > kMaxStorageOverRecord * record);
            std::printf("%-22s %s (%.1f)\n", ms.Text().c_str(), line.c_str(), record);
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
