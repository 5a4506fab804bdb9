// Start-up to the first painted frame, as a user sees it: the program against a
// bare Qt window, both started as whole processes on the same display
// (offscreen, or an X server with its window manager). Each tells a pipe when
// its first frame has gone to the window system (KARVO_FIRST_PAINT_FD); the
// time from the spawn to that byte is the figure, and the resident memory at
// that moment the other. Four cases, each judged on its own: a new game and a
// 400-move game given on the command line, at scale 1 and 2 (QT_SCALE_FACTOR,
// for both programs).
//
// The machine changes under a sitting (other work, frequencies), so the runs
// are spread alike over both programs and every case: round by round, the
// cases in a shuffled order, each a pair of starts whose order alternates, so
// that neither program always starts just after the other has ended. One
// untimed round first brings both into the page cache. The judged figure is
// the median of the pairs' ratios; beside it, the range of the medians of five
// consecutive blocks of rounds shows how far the figure itself moved.
// Usage: karvo_bench_startup PROGRAM BARE [RUNS] [--no-goals]
#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr double kPaintGoal = 1.15;    // the program's first paint, times the bare window's
constexpr double kMemoryGoal = 1.3;    // its resident memory then, times the bare window's
constexpr int kPaintFd = 3;

struct Run
{
    double dPaintMs = -1;
    double dRssMb = -1;
};

double ResidentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

Run RunOnce(const char* program, const char* pszGame)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may itself be descriptor 3.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kPaintFd);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(pszGame), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool bSpawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    Run run;
    if (bSpawned) {
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        int status = 0;
        bool bExited = false;
        if (poll(&ready, 1, 60000) == 1 && read(fds[0], &c, 1) == 1) {
            run.dPaintMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Held still for the reading: a program on its way out frees memory
            // (or is gone) by the time its resident set is read.
            kill(pid, SIGSTOP);
            bExited = waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status);
            if (!bExited) {
                run.dRssMb = ResidentMb(pid);
                kill(pid, SIGCONT);
            }
        }
        if (!bExited && waitpid(pid, &status, 0) != pid)
            status = -1;
        // One that ended before it could be held keeps its time; its memory is not known.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            run = {};
    }
    close(fds[0]);
    return run;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

constexpr int kBlocks = 5;

struct Spread
{
    double median, low, high;
};

// The median of all runs, and the lowest and highest median of the blocks of
// consecutive runs (all of them alone where there are too few for blocks).
Spread Of(const std::vector<double>& v)
{
    Spread spread{Median(v), 0, 0};
    const std::size_t nBlocks = v.size() >= 3 * kBlocks ? kBlocks : v.size();
    std::vector<double> blocks;
    for (std::size_t b = 0; b < nBlocks; ++b)
        blocks.push_back(Median({v.begin() + static_cast<std::ptrdiff_t>(b * v.size() / nBlocks),
                                 v.begin() + static_cast<std::ptrdiff_t>((b + 1) * v.size() / nBlocks)}));
    spread.low = *std::min_element(blocks.begin(), blocks.end());
    spread.high = *std::max_element(blocks.begin(), blocks.end());
    return spread;
}

// A 400-move game in a record file of its own: spread over the board, as a
// real game's stones are, so that all three colours and the numbers show.
std::string WriteGame(const std::string& folder)
{
    const std::string path = folder + "/game400.krv";
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile)
        return {};
    const unsigned char count[2] = {400 % 256, 400 / 256};
    std::fwrite(count, 1, 2, pFile);
    for (int i = 0; i < 400; ++i) {
        const int k = (i * 7) % 361;   // each point once, then again
        const std::int32_t move[2] = {k / 19 + 1, k % 19 + 1};
        std::fwrite(move, sizeof move, 1, pFile);
    }
    return std::fclose(pFile) == 0 ? path : std::string();
}

struct Case
{
    const char* pszName;
    const char* pszScale;
    bool bGame;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<const char*> args;
    bool bGoals = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-goals") == 0)
            bGoals = false;
        else
            args.push_back(argv[i]);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM BARE [RUNS] [--no-goals]\n", argv[0]);
        return 2;
    }
    const int runs = args.size() > 2 ? std::max(1, std::atoi(args[2])) : 41;
    setenv("KARVO_QUIT_AFTER_FIRST_PAINT", "1", 1);
    setenv("KARVO_FIRST_PAINT_FD", std::to_string(kPaintFd).c_str(), 1);
    char folder[] = "/tmp/karvo-startup-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string game = WriteGame(folder);
    if (game.empty()) {
        std::fprintf(stderr, "the 400-move game could not be written\n");
        return 1;
    }
    const Case cases[] = {
        {"new game, scale 1", "1", false},
        {"400 moves, scale 1", "1", true},
        {"new game, scale 2", "2", false},
        {"400 moves, scale 2", "2", true},
    };
    constexpr std::size_t kCases = std::size(cases);
    struct Figures
    {
        std::vector<double> paint, memory, programMs, bareMs;
    };
    Figures figures[kCases];
    std::mt19937 shuffle(20270103);   // the same order at every sitting
    std::size_t order[kCases];
    for (std::size_t k = 0; k < kCases; ++k)
        order[k] = k;
    // Round 0 warms the page cache and is not counted.
    for (int round = 0; round <= runs; ++round) {
        std::shuffle(std::begin(order), std::end(order), shuffle);
        for (const std::size_t k : order) {
            const Case& c = cases[k];
            setenv("QT_SCALE_FACTOR", c.pszScale, 1);
            Run p, b;
            if (round % 2) {
                p = RunOnce(args[0], c.bGame ? game.c_str() : nullptr);
                b = RunOnce(args[1], nullptr);
            } else {
                b = RunOnce(args[1], nullptr);
                p = RunOnce(args[0], c.bGame ? game.c_str() : nullptr);
            }
            if (p.dPaintMs < 0 || b.dPaintMs < 0) {
                std::fprintf(stderr, "%s: a run failed (program %.1f ms, bare %.1f ms)\n", c.pszName, p.dPaintMs,
                             b.dPaintMs);
                return 1;
            }
            if (round == 0)
                continue;
            Figures& f = figures[k];
            f.programMs.push_back(p.dPaintMs);
            f.bareMs.push_back(b.dPaintMs);
            f.paint.push_back(p.dPaintMs / b.dPaintMs);
            if (p.dRssMb > 0 && b.dRssMb > 0)
                f.memory.push_back(p.dRssMb / b.dRssMb);
        }
    }
    bool bMet = true;
    std::printf("first paint and resident memory against the bare window, %d runs of each a case, interleaved\n"
                "(goals at most %.2f and %.2f; the median of all runs, the lowest and highest of %d blocks' medians)\n",
                runs, kPaintGoal, kMemoryGoal, kBlocks);
    std::printf("%-20s %-22s %-10s %-10s %s\n", "case", "paint ratio", "karvo ms", "bare ms", "memory ratio");
    for (std::size_t k = 0; k < kCases; ++k) {
        const Figures& f = figures[k];
        const Spread ratio = Of(f.paint);
        char paintText[64], memoryText[64] = "not read";
        std::snprintf(paintText, sizeof paintText, "%.2f (%.2f-%.2f)", ratio.median, ratio.low, ratio.high);
        // Where every run ended before it could be held, there is nothing to judge the memory by.
        bool bMemoryMet = false;
        if (!f.memory.empty()) {
            const Spread rss = Of(f.memory);
            std::snprintf(memoryText, sizeof memoryText, "%.2f (%.2f-%.2f)", rss.median, rss.low, rss.high);
            bMemoryMet = rss.median <= kMemoryGoal;
        }
        const bool bCaseMet = ratio.median <= kPaintGoal && bMemoryMet;
        std::printf("%-20s %-22s %-10.1f %-10.1f %s%s\n", cases[k].pszName, paintText, Median(f.programMs),
                    Median(f.bareMs), memoryText, bCaseMet ? "" : " !");
        bMet = bMet && bCaseMet;
    }
    std::remove(game.c_str());
    rmdir(folder);
    if (bGoals && !bMet) {
        std::printf("a goal was missed\n");
        return 1;
    }
    return 0;
}
