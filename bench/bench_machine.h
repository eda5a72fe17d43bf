// The machine the benchmarks run on: the headless display without keys, and the example torsor;
// a private directory to write into.
#pragma once

#include <cstdint>
#include <filesystem>

// Powers on the machine on a headless display that has no keys (a wait for a key ends the run:
// ProgramEnd is thrown), with the torsor of the report's example: O (0, 0, -50) cm,
// Ro (0, 0, 40) N, Mo (0, 0, 30) N.m, its norms, zoom 1, no report.
void startBenchMachine(std::int16_t pointCount, std::int16_t step);

// The largest legal sweep: 32767 points on each side of O with a step of 1 cm.
inline constexpr std::int16_t largestCount = 32767;

// A private directory, made current for a benchmark and removed afterwards.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};
