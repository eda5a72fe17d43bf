// The machine the benchmarks run on.
#include "bench/bench_machine.h"

#include "platform/machine.h"
#include "torsor/torsor_math.h"
#include "torsor/torsor_state.h"

void BenchDisplay::present(const Screen&, bool programWaits) {
  if (stopAtWait && programWaits) throw KeyWaitReached{};
}

BenchDisplay& startBenchMachine(std::int16_t pointCount, std::int16_t step) {
  static BenchDisplay display;
  display.stopAtWait = false;
  startMachine(display);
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
  return display;
}
