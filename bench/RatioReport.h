#pragma once
// Runs the registered benchmarks and prints, per pair, `RATIO <name> <ours/baseline> <target>`.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct RatioTarget {
  std::string name;      // printed name, e.g. "tick_dispatch"
  std::string ours;      // benchmark name of our path
  std::string baseline;  // benchmark name of the baseline
  double target;
};

// Collects each run's CPU time per iteration: the benchmarks are single-threaded, and CPU time
// holds steady on a machine shared with other work where wall time does not.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // Plain output: colour codes would end up in front of the RATIO lines.
  CollectingReporter() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<RatioTarget>& targets) {
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  int missing = 0;
  for (const auto& t : targets) {
    auto ours = reporter.times.find(t.ours);
    auto base = reporter.times.find(t.baseline);
    if (ours == reporter.times.end() || base == reporter.times.end() || base->second <= 0) {
      std::printf("RATIO %s missing %.2f\n", t.name.c_str(), t.target);
      ++missing;
      continue;
    }
    std::printf("RATIO %s %.2f %.2f\n", t.name.c_str(), ours->second / base->second, t.target);
  }
  benchmark::Shutdown();
  return missing == 0 ? 0 : 1;
}

}  // namespace bench
