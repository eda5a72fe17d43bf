// Start-up to the first screen, headless: power-on and the title screen up to its key wait.
#include <benchmark/benchmark.h>

#include "bench/bench_machine.h"
#include "draw/graphics_start.h"
#include "platform/program_end.h"
#include "platform/screen.h"

namespace {

void startup(benchmark::State& state) {
  for (auto _ : state) {
    startBenchMachine(0, 0);
    try {
      showTitleScreen();
    } catch (const ProgramEnd&) {  // its wait for a key finds none
      benchmark::DoNotOptimize(screen().pixels.data());
    }
  }
}

}  // namespace

BENCHMARK(startup)->Name("startup/ours")->Unit(benchmark::kMicrosecond);
