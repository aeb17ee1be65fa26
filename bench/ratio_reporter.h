#pragma once
// Runs the registered benchmarks and prints, after the usual table, the throughput ratios of
// pairs of benchmarks measured in the same run (ours against a reference implementation).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vek::bench {

/// Console output plus a record of every benchmark's items_per_second. With repetitions
/// (--benchmark_repetitions=N) the median of the repetitions is the benchmark's rate, which
/// keeps the ratios steady on a busy machine.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto it = run.counters.find("items_per_second");
      if (it == run.counters.end()) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        rates_[name] = it->second;
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !medians_[name]) {
        rates_[name] = it->second;
      }
    }
  }
  double Rate(const std::string& name) const {
    const auto it = rates_.find(name);
    return it == rates_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> rates_;
  std::map<std::string, bool> medians_;
};

/// A ratio to print: numerator benchmark over denominator benchmark, with a goal (0 = none).
struct Ratio {
  std::string label, numerator, denominator;
  double goal = 0;
};

/// Runs the benchmarks selected on the command line and prints the ratios whose two
/// benchmarks both ran. Returns the process exit status.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-58s %10s %8s\n", "ratio (items per second, same run)", "measured", "goal");
  for (const Ratio& r : ratios) {
    const double num = reporter.Rate(r.numerator), den = reporter.Rate(r.denominator);
    if (num <= 0 || den <= 0) continue;
    if (r.goal > 0)
      std::printf("%-58s %9.2fx %7.2fx %s\n", r.label.c_str(), num / den, r.goal, num / den >= r.goal ? "ok" : "MISSED");
    else
      std::printf("%-58s %9.2fx\n", r.label.c_str(), num / den);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace vek::bench
