// What a user's actions cost on a record of 10^6 entries against one of 400,
// for every record shape: a stone (with the recovery copy's work on its own
// thread), a step back, a step forward, Ctrl+G to a random move, a right click
// after a step away and back (the strings built again from what is kept), and
// Home then End. Reported beside them, not judged: a right click after Ctrl+G to
// a random move, whose strings are built there from the nearest kept ones. Each is the process's CPU time over all its threads, from the
// action until the recovery copy has been written. The position's strings have
// been built once before (the replay benchmark measures that first build).
// Goal: each at most 1.5 times its cost on 400 entries, Home then End at most 2
// (unless --no-goals).
#include "BenchFolder.h"
#include "BenchSupport.h"
#include "RecordShapes.h"
#include "app/JournalKeeper.h"
#include "framework/core/JournalInstance.h"
#include "model/KarvoDoc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>

namespace {

const int kSizes[] = {400, 1'000'000};
constexpr int kIterations = 200;
constexpr double kGoal = 1.5;
constexpr double kHomeEndGoal = 2;

std::string g_strFolder;

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A game opened at the end of its record, changed and so kept by the recovery copy.
struct CGame
{
    CKarvoDoc doc;
    std::unique_ptr<CJournalKeeper> keeper;

    CGame(RecordShape shape, int size)
    {
        doc.OnNewDocument();
        doc.LoadRecord(MakeRecord(shape, size));
        doc.GoToEnd();
        doc.SetPathName(g_strFolder + "/game.krv");
        keeper = std::make_unique<CJournalKeeper>(doc, g_strFolder);
        doc.PlayPass();   // a change: from now on the copy is kept
        keeper->Writer().Flush();
        doc.Strings().BuildNow();
    }
    ~CGame()
    {
        keeper->OnClosed();
        keeper->Writer().Flush();
    }

    // The point of the last stone played up to the position shown, or the centre.
    BoardPoint LastStone() const
    {
        const auto& moves = doc.Moves();
        for (auto it = moves.rend() - doc.CurrentMove(); it != moves.rend(); ++it)
            if (IsOnBoard(*it) && doc.CellAt(*it) != Stone::Empty)
                return *it;
        return {kCentre, kCentre};
    }
    std::optional<BoardPoint> EmptyPoint() const
    {
        for (int r = kBoardFirst; r <= kBoardLast; ++r)
            for (int c = kBoardFirst; c <= kBoardLast; ++c)
                if (doc.CellAt({r, c}) == Stone::Empty)
                    return BoardPoint{r, c};
        return std::nullopt;
    }
};

enum class Action { Stone, StepBack, StepForward, GoToMove, RightClick, HomeEnd, GoToRightClick };
constexpr Action kActions[] = {Action::Stone, Action::StepBack, Action::StepForward,
                               Action::GoToMove, Action::RightClick, Action::HomeEnd};
// Reported only, with fewer iterations: each builds strings far from any kept ones.
constexpr Action kReportedActions[] = {Action::GoToRightClick};
constexpr int kReportedIterations = 40;

const char* ActionName(Action a)
{
    switch (a) {
    case Action::Stone: return "Stone";
    case Action::StepBack: return "StepBack";
    case Action::StepForward: return "StepForward";
    case Action::GoToMove: return "GoToMove";
    case Action::RightClick: return "RightClick";
    case Action::HomeEnd: return "HomeEnd";
    case Action::GoToRightClick: return "GoToRightClick";
    }
    return "?";
}

void Run(benchmark::State& state, Action action, RecordShape shape, int size)
{
    CGame game(shape, size);
    CKarvoDoc& doc = game.doc;
    std::mt19937 rng(7);
    // Found once: a scan of the whole record before every click would leave
    // the caches cold for the long record only. Each cycle puts it back.
    const BoardPoint lastAtEnd = game.LastStone();
    for (auto _ : state) {
        // Set up, untimed: where the action starts.
        std::optional<BoardPoint> empty;
        BoardPoint stone{};
        switch (action) {
        case Action::Stone:
            doc.GoToEnd();
            empty = game.EmptyPoint();
            if (!empty) {   // a full board: a capture by hand first, as in play
                doc.RemoveStringAt(game.LastStone());
                empty = game.EmptyPoint();
            }
            break;
        case Action::StepForward:
            doc.GoToEnd();
            doc.StepBack();
            break;
        case Action::RightClick:
            doc.GoToMove(doc.MoveCount() - 1);
            doc.GoToEnd();
            stone = lastAtEnd;
            break;
        case Action::GoToRightClick:
            doc.GoToMove(std::uniform_int_distribution<int>(0, doc.MoveCount())(rng));
            stone = game.LastStone();
            break;
        default:
            doc.GoToEnd();
            break;
        }
        const int target = std::uniform_int_distribution<int>(0, doc.MoveCount())(rng);
        const double start = CpuSeconds();
        switch (action) {
        case Action::Stone:
            if (empty)
                doc.PlayStone(empty->row, empty->col);
            game.keeper->Writer().Flush();
            break;
        case Action::StepBack: doc.StepBack(); break;
        case Action::StepForward: doc.StepForward(); break;
        case Action::GoToMove: doc.GoToMove(target); break;
        case Action::RightClick:
        case Action::GoToRightClick: doc.RemoveStringAt(stone); break;
        case Action::HomeEnd:
            doc.GoToStart();
            doc.GoToEnd();
            break;
        }
        state.SetIterationTime(CpuSeconds() - start);
    }
}

std::string Name(Action action, RecordShape shape, int size)
{
    return std::string(ActionName(action)) + "/" + ShapeName(shape) + "/" + std::to_string(size);
}

// As the reporter knows a run: timed by hand.
std::string RunName(Action action, RecordShape shape, int size)
{
    return Name(action, shape, size) + "/manual_time";
}

bool ReportGoals(const CTimesReporter& reporter)
{
    bool ok = true;
    std::printf("\nCPU time at 10^6 entries over 400, median (range) over the repetitions; goals: %.1f, Home then End %.0f\n",
                kGoal, kHomeEndGoal);
    std::printf("%-10s", "shape");
    for (const Action a : kActions)
        std::printf(" %-22s", ActionName(a));
    std::printf("\n");
    for (const RecordShape shape : kAllShapes) {
        std::printf("%-10s", ShapeName(shape).c_str());
        for (const Action a : kActions) {
            const auto* big = reporter.Find(RunName(a, shape, 1'000'000));
            const auto* small = reporter.Find(RunName(a, shape, 400));
            if (!big || !small) {
                std::printf(" %-22s", "-");
                continue;
            }
            const CSpread ratio = RatioOf(*big, *small);
            const bool met = ratio.median <= (a == Action::HomeEnd ? kHomeEndGoal : kGoal);
            ok = ok && met;
            std::printf(" %-22s", (ratio.Text() + (met ? "" : " !")).c_str());
        }
        std::printf("\n");
    }
    std::printf("%-10s", "us at 10^6");
    for (const Action a : kActions) {
        const auto* big = reporter.Find(RunName(a, RecordShape::RandomPoints, 1'000'000));
        std::printf(" %-22s", big ? CSpread{TimeOf(*big).median / 1e3, TimeOf(*big).low / 1e3, TimeOf(*big).high / 1e3}.Text("%.1f").c_str() : "-");
    }
    std::printf("  (random)\n");
    for (const Action a : kReportedActions) {
        std::printf("not judged: %s at 10^6 over 400:", ActionName(a));
        for (const RecordShape shape : kAllShapes) {
            const auto* big = reporter.Find(RunName(a, shape, 1'000'000));
            const auto* small = reporter.Find(RunName(a, shape, 400));
            if (big && small)
                std::printf("  %s %s", ShapeName(shape).c_str(), RatioOf(*big, *small).Text().c_str());
        }
        std::printf("\n");
    }
    std::printf(ok ? "user action goals met\n" : "USER ACTION GOALS MISSED\n");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const bool goals = !TakeFlag(argc, argv, "--no-goals");
    g_strFolder = FreshBenchFolder("action");
    if (g_strFolder.empty()) {
        std::fprintf(stderr, "no folder to write in\n");
        return 1;
    }
    const auto registerAll = [](const auto& actions, int nIterations) {
        for (const RecordShape shape : kAllShapes)
            for (const int size : kSizes)
                for (const Action a : actions)
                    benchmark::RegisterBenchmark(Name(a, shape, size).c_str(), Run, a, shape, size)
                        ->UseManualTime()
                        ->Iterations(nIterations)
                        ->Unit(benchmark::kMicrosecond);
    };
    registerAll(kActions, kIterations);
    registerAll(kReportedActions, kReportedIterations);
    const int status = RunAndReport(argc, argv, goals, ReportGoals);
    std::error_code ec;
    std::filesystem::remove_all(g_strFolder, ec);
    return status;
}
