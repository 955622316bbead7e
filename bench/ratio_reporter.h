// Google Benchmark's console output, keeping each benchmark's median time per iteration
// so that a benchmark program can print ratios of runs measured side by side. The
// repetitions run interleaved (the defaults below), so that a disturbance of the machine
// falls on every benchmark alike, and the median leaves the disturbed ones out.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& run : Runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                FIterations[name].push_back(run.GetAdjustedRealTime());
            } else if (run.aggregate_name == "median") {
                FMedians[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(Runs);
    }
    // In the benchmark's time unit; 0 when it did not run.
    double Median(const std::string& Name) const {
        if (const auto found = FMedians.find(Name); found != FMedians.end()) return found->second;
        const auto found = FIterations.find(Name);
        if (found == FIterations.end() || found->second.empty()) return 0;
        std::vector<double> times = found->second;
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2];
    }

  private:
    std::map<std::string, double> FMedians;
    std::map<std::string, std::vector<double>> FIterations;
};

// Initialises Google Benchmark with interleaved repetitions, reporting their aggregates;
// the command line can override each default.
inline void InitializeInterleaved(int& Argc, char** Argv, std::vector<char*>& Args) {
    static char repetitions[] = "--benchmark_repetitions=31";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    static char minTime[] = "--benchmark_min_time=0.02";
    Args.assign(Argv, Argv + Argc);
    Args.insert(Args.begin() + 1, {repetitions, interleaving, aggregatesOnly, minTime});
    Args.push_back(nullptr);
    Argc = static_cast<int>(Args.size()) - 1;
    benchmark::Initialize(&Argc, Args.data());
}

}  // namespace bench
