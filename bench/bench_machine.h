// The machine the benchmarks run on: a display that never waits, and the example torsor.
#pragma once

#include <cstdint>

#include "platform/display.h"

// Presents nothing; every key wait gets a blank at once. When `stopAtWait` is set, the first
// time the program is about to wait for a key throws KeyWaitReached instead.
class BenchDisplay : public Display {
 public:
  bool stopAtWait = false;
  void present(const Screen& screen, bool programWaits) override;
  int waitKeyCode() override { return ' '; }
  void finish(const Screen&) override {}
};

struct KeyWaitReached {};

// Powers on the machine on a BenchDisplay, with the torsor of the report's example:
// O (0, 0, -50) cm, Ro (0, 0, 40) N, Mo (0, 0, 30) N.m, its norms, zoom 1, no report.
BenchDisplay& startBenchMachine(std::int16_t pointCount, std::int16_t step);

// The largest legal sweep: 32767 points on each side of O with a step of 1 cm.
inline constexpr std::int16_t largestCount = 32767;
