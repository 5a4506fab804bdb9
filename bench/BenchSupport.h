#pragma once

// What the benchmark programs share: a reporter that keeps every repetition's
// time for the goal tables printed at the end, ratios taken repetition by
// repetition, the heap in use, and the --no-goals switch.
//
// Runs are repeated (5 times unless --benchmark_repetitions says otherwise) in
// random interleaved order, so that drift on a shared machine falls on both
// sides of a ratio; a goal is judged on the median of the per-repetition ratios.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Every repetition's real time per iteration in nanoseconds and its counters, by name.
class CTimesReporter : public benchmark::ConsoleReporter
{
public:
    struct Result
    {
        double ns = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, std::vector<Result>> results;

    // The repetitions of one benchmark, in the order they ran; null when it did not.
    const std::vector<Result>* Find(const std::string& name) const
    {
        const auto it = results.find(name);
        return it == results.end() || it->second.empty() ? nullptr : &it->second;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.error_occurred)
                continue;
            Result r;
            r.ns = run.GetAdjustedRealTime() * Multiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                r.counters[name] = counter.value;
            // Known by its name and arguments: a fixed iteration count is
            // how it is run, not what it is.
            benchmark::BenchmarkName name = run.run_name;
            name.iterations.clear();
            results[name.str()].push_back(r);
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

// Median and range of a set of figures.
struct CSpread
{
    double median = 0;
    double low = 0;
    double high = 0;

    static CSpread Of(std::vector<double> v)
    {
        CSpread s;
        if (v.empty())
            return s;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        s.low = v.front();
        s.high = v.back();
        return s;
    }
    // "12.3 (11.9-13.0)"
    std::string Text(const char* format = "%.2f") const
    {
        char m[32], l[32], h[32], out[112];
        std::snprintf(m, sizeof m, format, median);
        std::snprintf(l, sizeof l, format, low);
        std::snprintf(h, sizeof h, format, high);
        std::snprintf(out, sizeof out, "%s (%s-%s)", m, l, h);
        return out;
    }
};

// Ratio of a to b repetition by repetition (the i-th of each), with its spread.
inline CSpread RatioOf(const std::vector<CTimesReporter::Result>& a, const std::vector<CTimesReporter::Result>& b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ratios.push_back(a[i].ns / b[i].ns);
    return CSpread::Of(ratios);
}

// Spread of one counter over the repetitions.
inline CSpread CounterOf(const std::vector<CTimesReporter::Result>& runs, const std::string& counter)
{
    std::vector<double> values;
    for (const auto& r : runs)
        if (const auto it = r.counters.find(counter); it != r.counters.end())
            values.push_back(it->second);
    return CSpread::Of(values);
}

inline CSpread TimeOf(const std::vector<CTimesReporter::Result>& runs)
{
    std::vector<double> values;
    for (const auto& r : runs)
        values.push_back(r.ns);
    return CSpread::Of(values);
}

// All of the heap in use: the arena's chunks and the large blocks malloc maps
// on their own (big vectors live there).
inline double HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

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

inline bool HasOption(int argc, char** argv, const char* prefix)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

// Runs the registered benchmarks, then the goal table; the exit status fails a
// missed goal unless bGoals is false.
inline int RunAndReport(int& argc, char** argv, bool bGoals, const std::function<bool(const CTimesReporter&)>& report)
{
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char noAggregates[] = "--benchmark_report_aggregates_only=false";
    if (!HasOption(argc, argv, "--benchmark_repetitions"))
        args.push_back(repetitions);
    if (!HasOption(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleave);
    args.push_back(noAggregates);
    int nArgs = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&nArgs, args.data());
    CTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool ok = report(reporter);
    return bGoals && !ok ? 1 : 0;
}
