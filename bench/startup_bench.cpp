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

}  // namespace

BENCHMARK(startup)->Name("startup/ours")->Unit(benchmark::kMicrosecond);
