#pragma once
// Ratios from the fastest of interleaved repetitions, in wall time: for benchmarks whose work
// runs on other threads or processes too (the GL driver's, a started program), which a thread's
// CPU time would miss, on a machine whose speed drifts while other work runs beside them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/RatioReport.h"

namespace bench {

class FastestReporter : public benchmark::ConsoleReporter {
 public:
  FastestReporter() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.run_name.function_name;
      const double t = run.GetAdjustedRealTime();
      auto it = fastest.find(name);
      if (it == fastest.end() || t < it->second) fastest[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> fastest;
};

// Benchmarks named by function (without the repetition suffix); prints one RATIO line each.
inline int RunFastest(int argc, char** argv, const std::vector<RatioTarget>& targets) {
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.push_back(interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  FastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  int missing = 0;
  for (const RatioTarget& t : targets) {
    auto ours = reporter.fastest.find(t.ours), base = reporter.fastest.find(t.baseline);
    if (ours == reporter.fastest.end() || base == reporter.fastest.end() || base->second <= 0) {
      std::printf("RATIO %s missing %.2f\n", t.name.c_str(), t.target);
      ++missing;
      continue;
    }
    std::printf("RATIO %s %.2f %.2f\n", t.name.c_str(), ours->second / base->second, t.target);
  }
  return missing == 0 ? 0 : 1;
}

}  // namespace bench
