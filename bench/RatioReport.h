#pragma once
// Runs the registered benchmarks and prints, per pair, `RATIO <name> <ours/baseline> <target>`.
// Each ratio is the median of several rounds; a round runs our path and then the baseline, one
// after the other in this process, so both meet the same moment of a shared machine. The
// spread of the rounds goes on an `INFO` line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

constexpr int kRounds = 5;

struct RatioTarget {
  std::string name;      // printed name, e.g. "tick_dispatch"
  std::string ours;      // benchmark name of our path
  std::string baseline;  // benchmark name of the baseline
  double target;
  double baselineFactor = 1;   // ratio = ours / (baselineFactor * baseline)
  bool informational = false;  // printed on an INFO line only, without a target
};

// Keeps each benchmark's latest time per iteration, in seconds: CPU time (the benchmarks are
// single-threaded, and CPU time holds steady on a shared machine where wall time does not),
// or the benchmark's own measured time when it takes it by hand.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // Plain output: colour codes would end up in front of the RATIO lines.
  CollectingReporter() : ConsoleReporter(OO_None) {}
  bool ReportContext(const Context& context) override {
    // Every round starts a run of its own; the machine description once is enough.
    return contextShown_ ? true : (contextShown_ = true, ConsoleReporter::ReportContext(context));
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const bool manual = name.find("/manual_time") != std::string::npos;
      const double time = manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      times[name] = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;

 private:
  bool contextShown_ = false;
};

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Prints one figure measured once per round: the spread on an INFO line, then the median on
// the RATIO line (or on the INFO line alone when there is no target).
inline void PrintMedian(const std::string& name, const std::vector<double>& rounds, double target,
                        bool informational = false) {
  if (rounds.empty()) {
    std::printf("RATIO %s missing %.2f\n", name.c_str(), target);
    return;
  }
  const auto [low, high] = std::minmax_element(rounds.begin(), rounds.end());
  std::printf("INFO %s median %.2f of %zu rounds, spread %.2f to %.2f\n", name.c_str(),
              Median(rounds), rounds.size(), *low, *high);
  if (!informational) std::printf("RATIO %s %.2f %.2f\n", name.c_str(), Median(rounds), target);
}

inline std::string ExactName(const std::string& benchmark) {
  std::string pattern = "^";
  for (char c : benchmark) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// Benchmarks of no pair run once first (figures for reference); then each pair runs kRounds
// interleaved rounds. `afterRun` is told the name of every benchmark run in a round, right
// after it ran, for figures of the bench's own (see PrintMedian).
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioTarget>& targets,
                         const std::function<void(const std::string&)>& afterRun = {}) {
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  std::string paired;
  for (const auto& t : targets)
    for (const std::string* side : {&t.ours, &t.baseline})
      paired += (paired.empty() ? "" : "|") + ExactName(*side);
  {
    // A bench may have none: no complaint about an empty match then.
    std::ostream quiet(nullptr);
    std::ostream& errors = reporter.GetErrorStream();
    reporter.SetErrorStream(&quiet);
    benchmark::RunSpecifiedBenchmarks(&reporter, "-(" + paired + ")");
    reporter.SetErrorStream(&errors);
  }

  std::vector<std::vector<double>> ratios(targets.size());
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const RatioTarget& t = targets[i];
      // Ours first: a baseline may repeat the work our run just measured.
      for (const std::string* side : {&t.ours, &t.baseline}) {
        reporter.times.erase(*side);
        benchmark::RunSpecifiedBenchmarks(&reporter, ExactName(*side));
        if (afterRun) afterRun(*side);
      }
      auto ours = reporter.times.find(t.ours);
      auto base = reporter.times.find(t.baseline);
      if (ours != reporter.times.end() && base != reporter.times.end() && base->second > 0)
        ratios[i].push_back(ours->second / (t.baselineFactor * base->second));
    }
  }
  benchmark::Shutdown();

  int missing = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const RatioTarget& t = targets[i];
    if (ratios[i].size() < static_cast<std::size_t>(kRounds)) {
      std::printf("RATIO %s missing %.2f\n", t.name.c_str(), t.target);
      ++missing;
      continue;
    }
    PrintMedian(t.name, ratios[i], t.target, t.informational);
  }
  return missing == 0 ? 0 : 1;
}

}  // namespace bench
