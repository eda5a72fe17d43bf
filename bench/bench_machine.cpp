// The machine the benchmarks run on.
#include "bench/bench_machine.h"

#include <stdlib.h>

#include <optional>

#include "displays/display_headless.h"
#include "platform/machine.h"
#include "torsor/torsor_math.h"
#include "torsor/torsor_state.h"

void startBenchMachine(std::int16_t pointCount, std::int16_t step) {
  static std::optional<HeadlessDisplay> display;
  display.emplace(KeyStream::fromBytes(""), std::nullopt);
  startMachine(*display);
  resetTorsorState();
  TorsorState& t = torsorState;
  t.origin = {0, 0, -50};
  t.resultant = {0, 0, 40};
  t.resultantNorm = vectorNorm(t.resultant);
  t.momentO = {0, 0, 30};
  t.momentONorm = roundedNorm(t.momentO);
  t.pointCount = pointCount;
  t.step = step;
  t.zoomFactor = 1.0;
  t.forceUnit = "Newton";
  t.reportFileName = "KIMVEL0.TXT";
}

TemporaryDirectory::TemporaryDirectory() {
  char pattern[] = "/tmp/roteval-bench-XXXXXX";
  path_ = mkdtemp(pattern);
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}
