// A console reporter that also keeps each benchmark's time per iteration, so that a
// benchmark program can print ratios of runs measured side by side.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& run : Runs) {
            if (run.run_type == Run::RT_Iteration)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        benchmark::ConsoleReporter::ReportRuns(Runs);
    }
    std::map<std::string, double> Times;
};
