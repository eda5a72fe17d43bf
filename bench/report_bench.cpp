// The report of the largest sweep (header, 65,535 rows, bottom border) into a temporary
// directory, against the same bytes written with a single write call; and the same report into
// /dev/null, what its formatting costs alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_machine.h"
#include "report/report.h"
#include "torsor/torsor_math.h"
#include "torsor/torsor_state.h"

namespace {

// What a row shows of each point: its position and the moment there, computed by the sweep
// before the report is timed (the drawing's figure counts that arithmetic).
struct Row {
  double x;
  Vec3 moment;
  double momentNorm;
};

std::vector<Row> largestSweepRows() {
  TorsorState& t = torsorState;
  std::vector<Row> rows;
  for (int i = -t.pointCount; i <= t.pointCount; ++i) {
    t.pointI.x = static_cast<double>(i) * t.step;
    transportMoment();
    rows.push_back({t.pointI.x, t.momentI, t.momentINorm});
  }
  return rows;
}

// The rows in the sweep's order, as sweepPoints writes them, without the drawing.
void writeLargestReport(const std::vector<Row>& rows) {
  openReport();
  TorsorState& t = torsorState;
  std::int16_t index = static_cast<std::int16_t>(-t.pointCount);
  for (const Row& row : rows) {
    t.pointIndex = index++;
    t.pointI.x = row.x;
    writeReportPointCell();
    t.momentI = row.moment;
    t.momentINorm = row.momentNorm;
    writeReportResultantCell();
    writeReportMomentCell();
  }
  closeReport();
  t.reportEnabled = false;
}

std::string bytesOf(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ours(benchmark::State& state) {
  TemporaryDirectory directory;
  startBenchMachine(largestCount, 1);
  const std::vector<Row> rows = largestSweepRows();
  for (auto _ : state) writeLargestReport(rows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size("KIMVEL0.TXT")));
}

void oneWrite(benchmark::State& state) {
  TemporaryDirectory directory;
  startBenchMachine(largestCount, 1);
  writeLargestReport(largestSweepRows());
  const std::string bytes = bytesOf("KIMVEL0.TXT");
  for (auto _ : state) {
    const int fd = open("COPY.TXT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      state.SkipWithError("the reference file cannot be written");
    }
    if (fd >= 0) close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

// The same rows into /dev/null: the formatting alone, without the file system's part (the page
// cache and, for a file written again, the wait for the writeback of what it held before).
void formattingAlone(benchmark::State& state) {
  startBenchMachine(largestCount, 1);
  torsorState.reportFileName = "/dev/null";
  const std::vector<Row> rows = largestSweepRows();
  for (auto _ : state) writeLargestReport(rows);
}

}  // namespace

BENCHMARK(ours)->Name("report/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(formattingAlone)->Name("report/formatting")->Unit(benchmark::kMillisecond);
BENCHMARK(oneWrite)->Name("report/one_write")->Unit(benchmark::kMillisecond);
