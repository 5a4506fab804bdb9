// The recovery copy's cost per stone, on records of 400 and 10^6 entries:
//   Stone        a stone with the copy kept, until it is on disk: the CPU time of
//                the whole program (the GUI thread and the writer's) and the
//                bytes written to the copy, per stone
//   Move         the same stone without a copy: the GUI thread's part alone
//   WholeCopy    the copy written whole (what every stone cost when it was
//                rewritten each time), for scale
// A stone here is a pass in place of the record's last entry, a cut and one
// entry, so the record keeps its length. Written into a fresh folder beside the
// journals' own ($XDG_STATE_HOME, else ~/.local/state), on the file system they
// live on. Goals (unless --no-goals): a stone's CPU time at 10^6 at most 1.5
// times that at 400, copy included; at most 64 KiB written per stone at 10^6.
#include "BenchFolder.h"
#include "BenchSupport.h"
#include "DocTestAccess.h"
#include "app/JournalKeeper.h"
#include "RecordShapes.h"
#include "DocTestAccess.h"
#include "framework/core/JournalFile.h"
#include "framework/core/JournalInstance.h"
#include "framework/core/JournalWriter.h"
#include "model/KarvoDoc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSmall = 400;
constexpr int kLarge = 1'000'000;
const int kSizes[] = {kSmall, kLarge};
constexpr double kMaxCpuGrowth = 1.5;
constexpr double kMaxBytesPerStone = 64 * 1024;

std::string g_strFolder;

void OnRecord(CKarvoDoc& doc, int size)
{
    doc.OnNewDocument();
    doc.LoadRecord(MakeRecord(RecordShape::RandomPoints, size));
    doc.GoToEnd();
    doc.SetPathName(g_strFolder + "/game.krv");
    doc.SetModifiedFlag(true);
}

// One pass in place of the record's last entry: a move that keeps the size.
void PassAtTheEnd(CKarvoDoc& doc)
{
    CKarvoDocTestAccess::SetCurrentMove(doc, doc.CurrentMove() - 1);
    doc.PlayPass();
}

double ProcessCpuNs()
{
    struct timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e9 + ts.tv_nsec;
}

void StoneWithCopy(benchmark::State& state, int size)
{
    CKarvoDoc doc;
    OnRecord(doc, size);
    const std::string folder = g_strFolder + "/stone-" + std::to_string(size);
    CJournalKeeper keeper(doc, folder);
    PassAtTheEnd(doc);   // the first change writes the whole copy: not a stone's cost
    keeper.Writer().Flush();
    const std::uint64_t nBytes = keeper.Writer().BytesWritten();
    const double cpu = ProcessCpuNs();
    for (auto _ : state) {
        PassAtTheEnd(doc);
        keeper.Writer().Flush();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ns"] = (ProcessCpuNs() - cpu) / n;
    state.counters["bytes"] = static_cast<double>(keeper.Writer().BytesWritten() - nBytes) / n;
    if (keeper.Writer().FailedWrites() != 0)
        state.SkipWithError("a write failed");
    keeper.OnClosed();
    keeper.Writer().Flush();
}

void Move(benchmark::State& state, int size)
{
    CKarvoDoc doc;
    OnRecord(doc, size);
    const double cpu = ProcessCpuNs();
    for (auto _ : state)
        PassAtTheEnd(doc);
    state.counters["cpu_ns"] = (ProcessCpuNs() - cpu) / static_cast<double>(state.iterations());
}

void WholeCopy(benchmark::State& state, int size)
{
    CKarvoDoc doc;
    OnRecord(doc, size);
    CJournalWriter writer(g_strFolder + "/whole-" + std::to_string(size));
    const CJournalContent content{doc.GetPathName(), doc.GetTitle(), std::nullopt, JournalBodyOf(doc.Moves())};
    const double cpu = ProcessCpuNs();
    for (auto _ : state) {
        writer.Rewrite(content);
        writer.Flush();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ns"] = (ProcessCpuNs() - cpu) / n;
    state.counters["bytes"] = static_cast<double>(writer.BytesWritten()) / n;
    writer.Remove();
}

std::string Name(const char* what, int size)
{
    return std::string(what) + "/" + std::to_string(size);
}

// A counter of a against the same of b, repetition by repetition.
CSpread CounterRatio(const std::vector<CTimesReporter::Result>& a, const std::vector<CTimesReporter::Result>& b,
                     const std::string& counter)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ratios.push_back(a[i].counters.at(counter) / b[i].counters.at(counter));
    return CSpread::Of(ratios);
}

bool ReportGoals(const CTimesReporter& reporter)
{
    std::printf("\nMedian (range) over the repetitions, per stone, CPU time of both threads\n");
    std::printf("%-9s %-24s %-22s %-24s %-24s\n", "size", "Stone CPU us", "Stone bytes", "Move CPU us",
                "WholeCopy CPU us, bytes");
    for (int size : kSizes) {
        const auto* stone = reporter.Find(Name("Stone", size));
        const auto* move = reporter.Find(Name("Move", size));
        const auto* whole = reporter.Find(Name("WholeCopy", size));
        if (!stone || !move || !whole)
            continue;
        auto us = [](CSpread s) {
            s.median /= 1e3, s.low /= 1e3, s.high /= 1e3;
            return s.Text("%.1f");
        };
        std::printf("%-9d %-24s %-22s %-24s %s, %.0f\n", size, us(CounterOf(*stone, "cpu_ns")).c_str(),
                    CounterOf(*stone, "bytes").Text("%.0f").c_str(), us(CounterOf(*move, "cpu_ns")).c_str(),
                    us(CounterOf(*whole, "cpu_ns")).c_str(), CounterOf(*whole, "bytes").median);
    }
    const auto* small = reporter.Find(Name("Stone", kSmall));
    const auto* large = reporter.Find(Name("Stone", kLarge));
    if (!small || !large)
        return true;
    const CSpread cpu = CounterRatio(*large, *small, "cpu_ns");
    const CSpread bytes = CounterRatio(*large, *small, "bytes");
    const CSpread bytesLarge = CounterOf(*large, "bytes");
    const bool cpuMet = cpu.median <= kMaxCpuGrowth;
    const bool bytesMet = bytesLarge.median <= kMaxBytesPerStone;
    std::printf("\nStone at %d / at %d: CPU %s (goal <= %.1f)%s, bytes written %s\n", kLarge, kSmall,
                cpu.Text().c_str(), kMaxCpuGrowth, cpuMet ? "" : " MISSED", bytes.Text().c_str());
    std::printf("Bytes written per stone at %d: %s (goal <= %.0f)%s\n", kLarge, bytesLarge.Text("%.0f").c_str(),
                kMaxBytesPerStone, bytesMet ? "" : " MISSED");
    return cpuMet && bytesMet;
}

} // namespace

int main(int argc, char** argv)
{
    const bool goals = !TakeFlag(argc, argv, "--no-goals");
    g_strFolder = FreshBenchFolder("journal");
    if (g_strFolder.empty()) {
        std::fprintf(stderr, "no folder to write in\n");
        return 1;
    }
    for (int size : kSizes) {
        benchmark::RegisterBenchmark(Name("Stone", size).c_str(), StoneWithCopy, size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("Move", size).c_str(), Move, size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("WholeCopy", size).c_str(), WholeCopy, size)->Unit(benchmark::kMicrosecond);
    }
    const int status = RunAndReport(argc, argv, goals, ReportGoals);
    std::error_code ec;
    std::filesystem::remove_all(g_strFolder, ec);
    return status;
}
