// The journal's cost per move, for records of 400 and 10^5 moves, against the
// plain safe save of the same bytes:
//   SafeSave      the bytes through the safe save (write, sync, replace)
//   JournalWrite  what the journal's thread does per journal: encode, then the same save
//   Move          a move (a pass at the end of the record) without a journal
//   JournalMove   the same move with the journal kept: the GUI thread's share
//   AppendEntry   what appending would cost: one entry written and synced
// Written into a fresh folder beside the journals' own ($XDG_STATE_HOME, else
// ~/.local/state), where the file system is the one they live on. Goal: what
// the journal adds to a move on the GUI thread, (JournalMove - Move), is a
// small part of the plain save at both sizes (unless --no-goals).
#include "BenchSupport.h"
#include "DocTestAccess.h"
#include "app/JournalKeeper.h"
#include "RecordShapes.h"
#include "framework/core/JournalFile.h"
#include "framework/core/JournalInstance.h"
#include "framework/core/SafeSaveFile.h"
#include "model/KarvoDoc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const int kSizes[] = {400, 100'000};
constexpr double kMaxMoveOverSave = 0.25;

std::string g_strFolder;

void OnRecord(CKarvoDoc& doc, int size)
{
    doc.OnNewDocument();
    doc.LoadRecord(MakeRecord(RecordShape::RandomPoints, size));
    doc.GoToEnd();
    doc.SetPathName(g_strFolder + "/game.krv");
    doc.SetModifiedFlag(true);
}

void SafeSave(benchmark::State& state, int size)
{
    CKarvoDoc doc;
    OnRecord(doc, size);
    const auto bytes = JournalBytesOf(doc, doc.GetPathName(), doc.GetTitle());
    const std::string path = g_strFolder + "/plain.krvj";
    for (auto _ : state) {
        CSafeSaveFile file(path);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    }
}

void JournalWrite(benchmark::State& state, int size)
{
    CKarvoDoc doc;
    OnRecord(doc, size);
    const std::string path = g_strFolder + "/journal.krvj";
    for (auto _ : state) {
        const auto bytes = JournalBytesOf(doc, doc.GetPathName(), doc.GetTitle());
        CSafeSaveFile file(path);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    }
}

// One pass in place of the record's last entry: a move that keeps the size.
void PassAtTheEnd(CKarvoDoc& doc)
{
    CKarvoDocTestAccess::SetCurrentMove(doc, doc.CurrentMove() - 1);
    doc.PlayPass();
}

void Move(benchmark::State& state, int size)
{
    CKarvoDoc doc;
    OnRecord(doc, size);
    for (auto _ : state)
        PassAtTheEnd(doc);
}

void JournalMove(benchmark::State& state, int size)
{
    CKarvoDoc doc;
    OnRecord(doc, size);
    CJournalKeeper keeper(doc, g_strFolder);
    for (auto _ : state)
        PassAtTheEnd(doc);
    // The loop's timing has ended: the last write and the clean-up are not counted.
    keeper.OnClosed();
    keeper.Writer().Flush();
}

void AppendEntry(benchmark::State& state)
{
    const std::string path = g_strFolder + "/append.krvj";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
    const unsigned char entry[8] = {4, 0, 0, 0, 16, 0, 0, 0};
    for (auto _ : state) {
        if (::write(fd, entry, sizeof entry) != sizeof entry || ::fdatasync(fd) != 0)
            state.SkipWithError("append failed");
    }
    ::close(fd);
}

std::string Name(const char* what, int size)
{
    return std::string(what) + "/" + std::to_string(size);
}

// What the journal adds to a move, against the plain save, repetition by repetition.
CSpread AddedOverSave(const std::vector<CTimesReporter::Result>& withJournal,
                      const std::vector<CTimesReporter::Result>& without,
                      const std::vector<CTimesReporter::Result>& save)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min({withJournal.size(), without.size(), save.size()}); ++i)
        ratios.push_back((withJournal[i].ns - without[i].ns) / save[i].ns);
    return CSpread::Of(ratios);
}

bool ReportGoals(const CTimesReporter& reporter)
{
    bool ok = true;
    std::printf("\nMedian (range) over the repetitions, per move; goal: (JournalMove - Move)/SafeSave <= %.2f\n",
                kMaxMoveOverSave);
    std::printf("%-8s %-26s %-22s %-28s %-22s\n", "size", "SafeSave us", "JournalWrite/SafeSave",
                "(JournalMove-Move)/SafeSave", "AppendEntry/SafeSave");
    const auto* append = reporter.Find("AppendEntry");
    for (int size : kSizes) {
        const auto* save = reporter.Find(Name("SafeSave", size));
        const auto* write = reporter.Find(Name("JournalWrite", size));
        const auto* move = reporter.Find(Name("Move", size));
        const auto* journalMove = reporter.Find(Name("JournalMove", size));
        if (!save || !write || !move || !journalMove)
            continue;
        CSpread us = TimeOf(*save);
        us.median /= 1e3, us.low /= 1e3, us.high /= 1e3;
        const CSpread added = AddedOverSave(*journalMove, *move, *save);
        const bool met = added.median <= kMaxMoveOverSave;
        ok = ok && met;
        std::printf("%-8d %-26s %-22s %-28s %-22s %s\n", size, us.Text("%.1f").c_str(),
                    RatioOf(*write, *save).Text().c_str(), added.Text("%.4f").c_str(),
                    append ? RatioOf(*append, *save).Text().c_str() : "-", met ? "" : "MISSED");
    }
    return ok;
}

std::string BenchFolder()
{
    const std::string state = JournalFolderFor("Karvo");
    std::string base = state.empty() ? std::string() : std::filesystem::path(state).parent_path().string();
    std::error_code ec;
    if (base.empty() || (!std::filesystem::create_directories(base, ec) && ec))
        base = "/tmp";
    std::string tmpl = base + "/karvo-journal-bench-XXXXXX";
    if (!::mkdtemp(tmpl.data()))
        return {};
    return tmpl;
}

} // namespace

int main(int argc, char** argv)
{
    const bool goals = !TakeFlag(argc, argv, "--no-goals");
    g_strFolder = BenchFolder();
    if (g_strFolder.empty()) {
        std::fprintf(stderr, "no folder to write in\n");
        return 1;
    }
    for (int size : kSizes) {
        benchmark::RegisterBenchmark(Name("SafeSave", size).c_str(), SafeSave, size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("JournalWrite", size).c_str(), JournalWrite, size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("Move", size).c_str(), Move, size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("JournalMove", size).c_str(), JournalMove, size)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("AppendEntry", AppendEntry)->Unit(benchmark::kMicrosecond);
    const int status = RunAndReport(argc, argv, goals, ReportGoals);
    std::error_code ec;
    std::filesystem::remove_all(g_strFolder, ec);
    return status;
}
