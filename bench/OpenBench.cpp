// Opening a long game: the record file read through the document handling
// (open, read, Serialize, initial update's GoToEnd) against the model's own
// GoToEnd of the same record already in memory.
#include "BenchSupport.h"
#include "RecordShapes.h"
#include "framework/core/DocumentManager.h"
#include "model/KarvoDoc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kEntries = 1'000'000;

// The board view's part of opening: play the record to its end.
struct CReplayingView : CDocumentObserver
{
    CKarvoDoc* doc = nullptr;
    void OnDocumentChanged(DocChange) override {}
    void OnInitialUpdate() override { doc->GoToEnd(); }
};

std::string RecordFile(RecordShape shape)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("karvo-bench-" + ShapeName(shape) + "-" + std::to_string(getpid()) + ".krv");
    CKarvoDoc doc;
    doc.OnNewDocument();
    doc.LoadRecord(MakeRecord(shape, kEntries));
    CDocumentManager manager(doc, ".krv");
    if (!manager.OnSaveDocument(path.string()))
        std::abort();
    return path.string();
}

void OpenThroughDocument(benchmark::State& state, RecordShape shape)
{
    const std::string path = RecordFile(shape);
    CKarvoDoc doc;
    CReplayingView view;
    view.doc = &doc;
    doc.AddObserver(&view);
    CDocumentManager manager(doc, ".krv");
    for (auto _ : state) {
        doc.OnNewDocument();   // not the open file, so each pass reads it again
        if (manager.OpenDocumentFile(path) != OpenResult::Opened)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.CellAt({kCentre, kCentre}));
    }
    std::filesystem::remove(path);
}

void ModelGoToEnd(benchmark::State& state, RecordShape shape)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    doc.LoadRecord(MakeRecord(shape, kEntries));
    for (auto _ : state) {
        doc.GoToStart();
        doc.SetReplaySpacing(128, 4);   // nothing kept, as after opening
        doc.GoToEnd();
        benchmark::DoNotOptimize(doc.CellAt({kCentre, kCentre}));
    }
}

} // namespace

constexpr double kGoal = 1.3;

// Prints the ratios; false when one misses the goal.
bool ReportGoals(const CTimesReporter& reporter)
{
    bool ok = true;
    std::printf("\nshape      open/GoToEnd, median (range) over the repetitions (10^6 entries; goal at most %.1f)\n", kGoal);
    for (const RecordShape shape : kAllShapes) {
        const auto* open = reporter.Find("Open/" + ShapeName(shape));
        const auto* end = reporter.Find("GoToEnd/" + ShapeName(shape));
        if (!open || !end)
            continue;
        const CSpread ratio = RatioOf(*open, *end);
        const bool judged = true;
        std::printf("%-10s %s%s\n", ShapeName(shape).c_str(), ratio.Text().c_str(),
                    judged && ratio.median > kGoal ? " !" : judged ? "" : " (not judged)");
        ok = ok && (!judged || ratio.median <= kGoal);
    }
    std::printf(ok ? "open goal met\n" : "OPEN GOAL MISSED\n");
    return ok;
}

int main(int argc, char** argv)
{
    const bool goals = !TakeFlag(argc, argv, "--no-goals");
    for (const RecordShape shape : kAllShapes) {
        benchmark::RegisterBenchmark(("Open/" + ShapeName(shape)).c_str(), OpenThroughDocument, shape)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("GoToEnd/" + ShapeName(shape)).c_str(), ModelGoToEnd, shape)->Unit(benchmark::kMillisecond);
    }
    return RunAndReport(argc, argv, goals, ReportGoals);
}
