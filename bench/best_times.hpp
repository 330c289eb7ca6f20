#pragma once
// A console reporter that keeps the fastest real time of each benchmark, so
// that a program can close with the ratios its goal is stated in.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class BestTimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      auto [it, fresh] = best_.try_emplace(run.run_name.function_name, run.GetAdjustedRealTime());
      if (!fresh && run.GetAdjustedRealTime() < it->second) it->second = run.GetAdjustedRealTime();
    }
  }
  // The ratio of the two fastest times, none when either did not run.
  std::optional<double> ratio(const std::string& numerator, const std::string& denominator) const {
    const auto n = best_.find(numerator);
    const auto d = best_.find(denominator);
    if (n == best_.end() || d == best_.end()) return std::nullopt;
    return n->second / d->second;
  }

 private:
  std::map<std::string, double> best_;
};

// Runs the benchmarks the command line names into `reporter`; false when
// the command line holds arguments the library does not know.
inline bool run_benchmarks(int& argc, char** argv, BestTimesReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}
