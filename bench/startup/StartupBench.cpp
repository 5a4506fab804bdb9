// Start-up to the first painted frame, as a user sees it: the program against a
// bare Qt window, both started as whole processes on the same display
// (offscreen, or an X server with its window manager), interleaved. Each tells
// a pipe when it has painted (KARVO_FIRST_PAINT_FD); the time from the spawn to
// that byte is the figure, and the resident memory at that moment the other.
// Four cases, each judged on its own: a new game and a 400-move game given on
// the command line, at scale 1 and 2 (QT_SCALE_FACTOR, for both programs).
// Usage: karvo_bench_startup PROGRAM BARE [RUNS] [--no-goals]
#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

struct Spread
{
    double median, low, high;
};

Spread Of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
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
    const int runs = args.size() > 2 ? std::max(1, std::atoi(args[2])) : 15;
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
    bool bMet = true;
    std::printf("first paint and resident memory against the bare window, %d interleaved runs a case\n"
                "(goals at most %.2f and %.2f)\n", runs, kPaintGoal, kMemoryGoal);
    std::printf("%-20s %-22s %-10s %-10s %s\n", "case", "paint ratio", "karvo ms", "bare ms", "memory ratio");
    for (const Case& c : cases) {
        setenv("QT_SCALE_FACTOR", c.pszScale, 1);
        std::vector<double> paint, memory, programMs, bareMs;
        for (int i = 0; i < runs; ++i) {   // interleaved, so both see the same machine
            const Run p = RunOnce(args[0], c.bGame ? game.c_str() : nullptr);
            const Run b = RunOnce(args[1], nullptr);
            if (p.dPaintMs < 0 || b.dPaintMs < 0) {
                std::fprintf(stderr, "%s: a run failed (program %.1f ms, bare %.1f ms)\n", c.pszName, p.dPaintMs,
                             b.dPaintMs);
                return 1;
            }
            programMs.push_back(p.dPaintMs);
            bareMs.push_back(b.dPaintMs);
            paint.push_back(p.dPaintMs / b.dPaintMs);
            if (p.dRssMb > 0 && b.dRssMb > 0)
                memory.push_back(p.dRssMb / b.dRssMb);
        }
        const Spread ratio = Of(paint);
        char paintText[64], memoryText[64] = "not read";
        std::snprintf(paintText, sizeof paintText, "%.2f (%.2f-%.2f)", ratio.median, ratio.low, ratio.high);
        // Where every run ended before it could be held, there is nothing to judge the memory by.
        bool bMemoryMet = false;
        if (!memory.empty()) {
            const Spread rss = Of(memory);
            std::snprintf(memoryText, sizeof memoryText, "%.2f (%.2f-%.2f)", rss.median, rss.low, rss.high);
            bMemoryMet = rss.median <= kMemoryGoal;
        }
        const bool bCaseMet = ratio.median <= kPaintGoal && bMemoryMet;
        std::printf("%-20s %-22s %-10.1f %-10.1f %s%s\n", c.pszName, paintText, Of(programMs).median,
                    Of(bareMs).median, memoryText, bCaseMet ? "" : " !");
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
