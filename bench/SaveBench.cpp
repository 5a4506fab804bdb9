// Saving a game through the document handling (the safe save: a temporary
// file written, synced and renamed over the target) against the floor of the
// same bytes written to a new file, fdatasync'd and renamed over the target,
// from 10^3 to 10^6 entries. Written in a fresh folder beside the program's
// state ($XDG_STATE_HOME, else ~/.local/state), on the file system games live
// on rather than a memory one. Goal: save/floor at most 1.5 at every length
// (unless --no-goals).
#include "BenchFolder.h"
#include "BenchSupport.h"
#include "RecordShapes.h"
#include "framework/core/DocumentManager.h"
#include "model/KarvoDoc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const int kSizes[] = {1'000, 10'000, 100'000, 1'000'000};
constexpr double kGoal = 1.5;

std::string g_strFolder;

void Save(benchmark::State& state, int size)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    doc.LoadRecord(MakeRecord(RecordShape::RandomPoints, size));
    CDocumentManager manager(doc, ".krv");
    const std::string path = g_strFolder + "/save.krv";
    for (auto _ : state)
        if (!manager.OnSaveDocument(path))
            state.SkipWithError("save failed");
}

void Floor(benchmark::State& state, int size)
{
    const auto record = MakeRecord(RecordShape::RandomPoints, size);
    std::vector<std::uint8_t> bytes(6 + record.size() * sizeof(BoardPoint));
    std::memcpy(bytes.data() + 6, record.data(), record.size() * sizeof(BoardPoint));
    const std::string temp = g_strFolder + "/floor.tmp";
    const std::string path = g_strFolder + "/floor.krv";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fdatasync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
            state.SkipWithError("floor write failed");
    }
}

std::string Name(const char* what, int size)
{
    return std::string(what) + "/" + std::to_string(size);
}

bool ReportGoals(const CTimesReporter& reporter)
{
    bool ok = true;
    std::printf("\nMedian (range) over the repetitions; goal: save/floor <= %.1f at every length\n", kGoal);
    std::printf("%-10s %-24s %s\n", "entries", "save/floor", "save ms");
    for (const int size : kSizes) {
        const auto* save = reporter.Find(Name("Save", size));
        const auto* floor = reporter.Find(Name("Floor", size));
        if (!save || !floor)
            continue;
        const CSpread ratio = RatioOf(*save, *floor);
        const bool met = ratio.median <= kGoal;
        ok = ok && met;
        CSpread ms = TimeOf(*save);
        ms = {ms.median / 1e6, ms.low / 1e6, ms.high / 1e6};
        std::printf("%-10d %-24s %s%s\n", size, ratio.Text().c_str(), ms.Text("%.3f").c_str(), met ? "" : " !");
    }
    std::printf(ok ? "save goal met\n" : "SAVE GOAL MISSED\n");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const bool goals = !TakeFlag(argc, argv, "--no-goals");
    g_strFolder = FreshBenchFolder("save");
    if (g_strFolder.empty()) {
        std::fprintf(stderr, "no folder to write in\n");
        return 1;
    }
    for (const int size : kSizes) {
        benchmark::RegisterBenchmark(Name("Save", size).c_str(), Save, size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("Floor", size).c_str(), Floor, size)->Unit(benchmark::kMicrosecond);
    }
    const int status = RunAndReport(argc, argv, goals, ReportGoals);
    std::error_code ec;
    std::filesystem::remove_all(g_strFolder, ec);
    return status;
}
