// Runs the benchmarks with their repetitions interleaved, then prints each of ours beside its
// reference: the medians, their spread, the ratio and the goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps the real time of every repetition; shows Google Benchmark's own table for the
// aggregates only, without colours, so that the figures read the same in a log.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> aggregates;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median" || run.aggregate_name == "cv") aggregates.push_back(run);
      } else if (run.error_occurred) {
        // A benchmark that refused to run (a reference that does not do ours's work) says why,
        // once, and has no line.
        if (run.repetition_index == 0) {
          std::printf("%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        }
      } else {
        seconds[run.benchmark_name()][run.repetition_index] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    if (!aggregates.empty()) ConsoleReporter::ReportRuns(aggregates);
  }
  // Seconds of each repetition, by benchmark and repetition.
  std::map<std::string, std::map<std::int64_t, double>> seconds;
};

struct Comparison {
  const char* ours;
  const char* reference;
  double goal;                   // the median ratio ours / reference must not exceed it
  const char* figure = nullptr;  // the line's name, when not that of ours
};

constexpr Comparison comparisons[] = {
    {"drawing/ours/30", "drawing/bresenham/30", 3.0},
    {"drawing/ours/32767", "drawing/bresenham/32767", 3.0},
    {"report/ours", "report/one_write", 2.0},
    {"workbook/ours", "workbook/libxlsxwriter", 1.2, "the spreadsheet vs libxlsxwriter alone"},
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<double> valuesOf(const std::map<std::int64_t, double>& byRepetition) {
  std::vector<double> v;
  for (const auto& [repetition, s] : byRepetition) v.push_back(s);
  return v;
}

// "median (min to max)" in milliseconds.
std::string spreadText(const std::vector<double>& seconds) {
  char text[96];
  const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
  std::snprintf(text, sizeof text, "%.3f ms (%.3f to %.3f)", median(seconds) * 1e3, *low * 1e3,
                *high * 1e3);
  return text;
}

void printComparisons(const RatioReporter& reporter) {
  std::printf("\n%-38s %-32s %-32s %-22s %5s\n", "figure", "ours: median (min to max)",
              "reference: median (min to max)", "ratio (min to max)", "goal");
  for (const Comparison& c : comparisons) {
    const auto ours = reporter.seconds.find(c.ours);
    const auto reference = reporter.seconds.find(c.reference);
    if (ours == reporter.seconds.end() || reference == reporter.seconds.end()) continue;
    // Repetitions of the same index ran in the same round of the interleaving.
    std::vector<double> ratios;
    for (const auto& [repetition, s] : ours->second) {
      const auto r = reference->second.find(repetition);
      if (r != reference->second.end() && r->second > 0) ratios.push_back(s / r->second);
    }
    if (ratios.empty()) continue;
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    const double ratio = median(valuesOf(ours->second)) / median(valuesOf(reference->second));
    char ratioText[64];
    std::snprintf(ratioText, sizeof ratioText, "%.2f (%.2f to %.2f)", ratio, *low, *high);
    std::printf("%-38s %-32s %-32s %-22s %5.2f %s\n", c.figure != nullptr ? c.figure : c.ours,
                spreadText(valuesOf(ours->second)).c_str(),
                spreadText(valuesOf(reference->second)).c_str(), ratioText, c.goal,
                ratio <= c.goal ? "met" : "MISSED");
  }
  // Figures without a reference of their own.
  for (const auto& [name, byRepetition] : reporter.seconds) {
    if (name.rfind("startup/", 0) == 0 || name == "report/formatting") {
      std::printf("%-38s %-32s (in the process, no reference)\n", name.c_str(),
                  spreadText(valuesOf(byRepetition)).c_str());
    }
  }
}

// Interleaved repetitions unless the command line says otherwise.
std::vector<char*> withDefaults(int argc, char** argv, std::vector<std::string>& kept) {
  const char* defaults[] = {"--benchmark_repetitions=9",
                            "--benchmark_enable_random_interleaving=true"};
  std::vector<char*> args(argv, argv + argc);
  for (const char* d : defaults) {
    const std::string flag(d, std::strchr(d, '=') + 1);
    const bool given = std::any_of(args.begin(), args.end(), [&](const char* a) {
      return std::strncmp(a, flag.c_str(), flag.size()) == 0;
    });
    if (!given) kept.emplace_back(d);
  }
  for (std::string& k : kept) args.push_back(k.data());
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> kept;
  std::vector<char*> args = withDefaults(argc, argv, kept);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printComparisons(reporter);
  benchmark::Shutdown();
  return 0;
}
