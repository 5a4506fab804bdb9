#pragma once

// What the benchmark programs share: a reporter that keeps each run's time for
// the goal tables printed at the end, and the --no-goals switch.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Every run's real time per iteration in nanoseconds and its counters, by name.
// With repetitions, the median stands for the run.
class CTimesReporter : public benchmark::ConsoleReporter
{
public:
    struct Result
    {
        double ns = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Result> results;

    const Result* Find(const std::string& name) const
    {
        const auto it = results.find(name);
        return it == results.end() ? nullptr : &it->second;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            Result r;
            r.ns = run.GetAdjustedRealTime() * Multiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                r.counters[name] = counter.value;
            results[run.run_name.str()] = r;
        }
    }

private:
    static double Multiplier(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
};

// Removes flag from the arguments; true when it was there.
inline bool TakeFlag(int& argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0) {
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return true;
        }
    return false;
}

// Runs the registered benchmarks, then the goal table; the exit status fails a
// missed goal unless bGoals is false.
inline int RunAndReport(int& argc, char** argv, bool bGoals, const std::function<bool(const CTimesReporter&)>& report)
{
    benchmark::Initialize(&argc, argv);
    CTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool ok = report(reporter);
    return bGoals && !ok ? 1 : 0;
}
