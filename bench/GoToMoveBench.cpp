// Ctrl+G's replay on a record of 10^6 entries, against GoToEnd from the start:
// going to the end, to the middle and to one before the end, from the start
// and from the end. Backwards it replays from the start once; forwards it adds
// the entries between. Goal: no jump costs more than GoToEnd over the whole
// record by more than the margin (unless --no-goals).
#include "BenchSupport.h"
#include "RecordShapes.h"
#include "model/KarvoDoc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kEntries = 1'000'000;
constexpr double kMaxOverGoToEnd = 1.2;
// A fixed count per repetition: the untimed set-up (up to two replays of the
// whole record) dwarfs a short jump, and a time-based count would repeat it
// for many minutes.
constexpr int kIterations = 10;

struct Jump
{
    const char* name;
    int from;
    int to;
};
const Jump kJumps[] = {
    {"StartToEnd", 0, kEntries},
    {"EndToMiddle", kEntries, kEntries / 2},
    {"EndToOneBefore", kEntries, kEntries - 1},
    {"EndToStart", kEntries, 0},
    {"MiddleToEnd", kEntries / 2, kEntries},
};

CKarvoDoc& Doc()
{
    static CKarvoDoc* s_pDoc = [] {
        auto* pDoc = new CKarvoDoc;
        pDoc->OnNewDocument();
        pDoc->LoadRecord(MakeRecord(RecordShape::RandomPoints, kEntries));
        return pDoc;
    }();
    return *s_pDoc;
}

void GoToEnd(benchmark::State& state)
{
    CKarvoDoc& doc = Doc();
    for (auto _ : state) {
        state.PauseTiming();
        doc.GoToStart();
        state.ResumeTiming();
        doc.GoToEnd();
    }
}

void GoToMove(benchmark::State& state, Jump jump)
{
    CKarvoDoc& doc = Doc();
    for (auto _ : state) {
        state.PauseTiming();
        doc.GoToStart();
        doc.GoToMove(jump.from);
        state.ResumeTiming();
        doc.GoToMove(jump.to);
    }
}

bool ReportGoals(const CTimesReporter& reporter)
{
    const auto* end = reporter.Find("GoToEnd");
    if (!end)
        return true;
    bool ok = true;
    std::printf("\nMedian (range) over the repetitions, %d entries; goal: GoToMove/GoToEnd <= %.1f\n", kEntries,
                kMaxOverGoToEnd);
    std::printf("%-16s %-22s %s\n", "jump", "GoToMove/GoToEnd", "ms");
    for (const Jump& jump : kJumps) {
        const auto* runs = reporter.Find(std::string("GoToMove/") + jump.name);
        if (!runs)
            continue;
        const CSpread ratio = RatioOf(*runs, *end);
        CSpread ms = TimeOf(*runs);
        ms.median /= 1e6, ms.low /= 1e6, ms.high /= 1e6;
        const bool met = ratio.median <= kMaxOverGoToEnd;
        ok = ok && met;
        std::printf("%-16s %-22s %-22s %s\n", jump.name, ratio.Text().c_str(), ms.Text().c_str(), met ? "" : "MISSED");
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const bool goals = !TakeFlag(argc, argv, "--no-goals");
    benchmark::RegisterBenchmark("GoToEnd", GoToEnd)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
    for (const Jump& jump : kJumps)
        benchmark::RegisterBenchmark((std::string("GoToMove/") + jump.name).c_str(), GoToMove, jump)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kIterations);
    return RunAndReport(argc, argv, goals, ReportGoals);
}
