// Start-up to the first screen, headless: power-on and the title screen up to its key wait.
#include <benchmark/benchmark.h>

#include "bench/bench_machine.h"
#include "draw/graphics_start.h"
#include "platform/screen.h"

namespace {

void startup(benchmark::State& state) {
  for (auto _ : state) {
    BenchDisplay& display = startBenchMachine(0, 0);
    display.stopAtWait = true;
    try {
      showTitleScreen();
    } catch (const KeyWaitReached&) {
      benchmark::DoNotOptimize(screen().pixels.data());
    }
  }
}

// The reference of the start-up: one frame of a 60 Hz screen, which the first screen should
// not keep a person waiting for.
void frameAt60Hz(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1.0 / 60.0);
}

}  // namespace

BENCHMARK(startup)->Name("startup/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(frameAt60Hz)->Name("startup/frame_60hz")->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
