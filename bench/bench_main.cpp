// Runs the benchmarks, then prints each of ours as a ratio to its reference, with the goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps the mean real time of every run besides printing it as usual, without colours so
// that the figures read the same in a log.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        seconds[run.benchmark_name()] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
  }
  std::map<std::string, double> seconds;
};

// A reference is another benchmark of the same run or, without one, a fixed time.
struct Comparison {
  const char* ours;
  const char* reference;
  double referenceSeconds;
  double goal;  // ours / reference must not exceed it
};

// The start-up is held against one frame of a 60 Hz screen: the first screen should not keep
// a person waiting longer than that.
constexpr double frameAt60Hz = 1.0 / 60.0;

constexpr Comparison comparisons[] = {
    {"drawing/ours/30", "drawing/cairo/30", 0, 0.5},
    {"drawing/ours/32767", "drawing/cairo/32767", 0, 0.5},
    {"report/ours", "report/one_write", 0, 3.0},
    {"startup/ours", "a 60 Hz frame", frameAt60Hz, 1.0},
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-22s %12s %12s %8s %6s\n", "figure", "ours", "reference", "ratio", "goal");
  for (const Comparison& c : comparisons) {
    const auto ours = reporter.seconds.find(c.ours);
    const auto measured = reporter.seconds.find(c.reference);
    if (ours == reporter.seconds.end()) continue;
    double reference = c.referenceSeconds;
    if (measured != reporter.seconds.end()) reference = measured->second;
    if (reference <= 0) continue;
    const double ratio = ours->second / reference;
    std::printf("%-22s %10.3f ms %10.3f ms %8.3f %6.2f %s\n", c.ours, ours->second * 1e3,
                reference * 1e3, ratio, c.goal, ratio <= c.goal ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}
