// Replay of long records: GoToEnd from the empty board with nothing kept yet
// (as after opening), StepBack at the end, and the strings built at the end
// (what the first right click there waits for), each beside a floor (the same
// entries written into a bare 22 x 22 array), with the memory the kept
// positions hold. Sizes and shapes run interleaved, with repetitions; after the
// run, a table of the ratios the replay must meet (median and range over the
// repetitions). The program fails when one is missed (unless --no-goals).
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
// against GoToEnd, and the kept positions' memory against the record's own size
// at 10^6 entries, once the strings have been built at the end.
constexpr double kMaxOverFloor = 5;
constexpr double kMaxGrowth = 10.5;
constexpr double kMaxStepBack = 0.05;
constexpr double kMaxKeptOverRecord = 1;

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

// Forgets the kept positions, as opening a record does.
void ForgetKept(CKarvoDoc& doc)
{
    doc.SetReplaySpacing(128, 4);
}

void GoToEnd(benchmark::State& state, RecordShape shape, int size)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    doc.LoadRecord(MakeRecord(shape, size));
    for (auto _ : state) {
        doc.GoToStart();
        ForgetKept(doc);
        doc.GoToEnd();
        benchmark::DoNotOptimize(doc.CellAt({kCentre, kCentre}));
    }
    state.SetItemsProcessed(state.iterations() * size);
}

// The strings of the end built from nothing kept: the first need of them after
// opening. Counts the memory of what is kept afterwards and of the strings.
void BuildStringsAtEnd(benchmark::State& state, RecordShape shape, int size)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    doc.LoadRecord(MakeRecord(shape, size));
    double before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc.GoToStart();
        ForgetKept(doc);
        doc.GoToEnd();
        before = HeapBytesInUse();
        state.ResumeTiming();
        doc.Strings().BuildNow();
    }
    state.counters["kept_MB"] = static_cast<double>(doc.ReplayBytes()) / 1e6;
    state.counters["strings_heap_MB"] = (HeapBytesInUse() - before) / 1e6;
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
                "growth x10 entries <= %.1f (10^5 to 10^6), StepBack/GoToEnd <= %.2f from 10^4 entries, "
                "kept positions <= %.0f x the record at 10^6; ! marks a miss\n",
                kMaxOverFloor, kMaxGrowth, kMaxStepBack, kMaxKeptOverRecord);
    std::printf("%-10s %-8s %-20s %-22s %-20s %-22s %-22s %s\n", "shape", "size", "GoToEnd/floor", "StepBack/GoToEnd",
                "growth (x10)", "GoToEnd ms", "strings built ms", "kept MB (record MB), strings MB");
    for (const RecordShape shape : kAllShapes) {
        for (const int size : kSizes) {
            const auto* end = reporter.Find(Name("GoToEnd", shape, size));
            const auto* floor = reporter.Find(Name("Floor", shape, size));
            const auto* back = reporter.Find(Name("StepBackAtEnd", shape, size));
            const auto* next = reporter.Find(Name("GoToEnd", shape, size * 10));
            const auto* build = reporter.Find(Name("BuildStringsAtEnd", shape, size));
            if (!end || !floor)
                continue;
            const CSpread overFloor = RatioOf(*end, *floor);
            std::string line = overFloor.Text("%.1f") + miss(size >= 10'000 && overFloor.median > kMaxOverFloor);
            std::printf("%-10s %-8d %-20s ", ShapeName(shape).c_str(), size, line.c_str());
            line = back ? RatioOf(*back, *end).Text("%.4f") + miss(size >= 10'000 && RatioOf(*back, *end).median > kMaxStepBack) : "";
            std::printf("%-22s ", line.c_str());
            line = next ? RatioOf(*next, *end).Text() + miss(size == 100'000 && RatioOf(*next, *end).median > kMaxGrowth) : "";
            std::printf("%-20s ", line.c_str());
            auto ms = [](CSpread t) { return CSpread{t.median / 1e6, t.low / 1e6, t.high / 1e6}.Text("%.3f"); };
            std::printf("%-22s %-22s ", ms(TimeOf(*end)).c_str(), build ? ms(TimeOf(*build)).c_str() : "");
            if (build) {
                const CSpread kept = CounterOf(*build, "kept_MB");
                const double record = CounterOf(*build, "record_MB").median;
                line = kept.Text("%.2f") + miss(size == 1'000'000 && kept.high > kMaxKeptOverRecord * record);
                std::printf("%s (%.1f), %.1f", line.c_str(), record, CounterOf(*build, "strings_heap_MB").median);
            }
            std::printf("\n");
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
            benchmark::RegisterBenchmark(Name("BuildStringsAtEnd", shape, size).c_str(), BuildStringsAtEnd, shape, size)->Unit(benchmark::kMicrosecond);
        }
    }
    return RunAndReport(argc, argv, goals, ReportGoals);
}
