// Start-up to the first painted board: the program against a bare Qt window,
// both started as whole processes on the same display, each run until it has
// painted once and quit. Usage: karvo_bench_startup PROGRAM BARE [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Wall time of one run in milliseconds, or a negative value when it failed.
double RunOnce(const char* program)
{
    const auto start = std::chrono::steady_clock::now();
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM BARE [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    // The program quits after its first paint when asked to.
    setenv("KARVO_QUIT_AFTER_FIRST_PAINT", "1", 1);
    std::vector<double> program, bare;
    for (int i = 0; i < runs; ++i) {   // interleaved, so both see the same machine
        const double p = RunOnce(argv[1]);
        const double b = RunOnce(argv[2]);
        if (p < 0 || b < 0) {
            std::fprintf(stderr, "a run failed (program %.1f, bare %.1f)\n", p, b);
            return 1;
        }
        program.push_back(p);
        bare.push_back(b);
    }
    const double mp = Median(program), mb = Median(bare);
    std::printf("start-up to first paint, median of %d: karvo %.1f ms, bare window %.1f ms, ratio %.2f (goal at most 1.5)\n",
                runs, mp, mb, mp / mb);
    return 0;
}
