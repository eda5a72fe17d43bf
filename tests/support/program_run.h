// Drives the real program in-process on a recording headless display, for the tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_flow.h"
#include "platform/graphics.h"
#include "platform/screen.h"

// What the screen held each time the program started to wait for a key or a line.
struct WaitPoint {
  Screen screen;
  std::vector<Primitive> primitives;  // drawn since the last initgraph (graphics mode only)
};

struct ProgramRun {
  int status = 0;
  std::string message;           // the early-end message, empty after a normal end
  std::vector<WaitPoint> waits;  // in order
  Screen finalScreen;
  std::vector<Primitive> finalPrimitives;
};

// Runs the whole program with `keys` as the key codes (each byte one code), in `workDir`
// (made when missing; the current directory is restored afterwards), `afterDrawing` told of each
// drawing as the binary's export is. When the keys run out the run ends as the binary's does,
// with status 2.
ProgramRun runProgramWithKeys(std::string_view keys, const std::filesystem::path& workDir,
                              const AfterDrawing& afterDrawing = {});

// For tests of one screen or operation: powers on the machine with `keys` as the key codes
// (each byte one code) and a fresh torsor state. When the keys run out, the waiting operation
// ends the run by throwing ProgramEnd with status 2. Each call replaces the previous keys.
void startMachineWithKeys(std::string_view keys);
// What the screen held at each wait since startMachineWithKeys.
const std::vector<WaitPoint>& recordedWaits();

// A fresh empty directory, named after the running test, in a temporary tree of this test
// program alone, removed when the program ends.
std::filesystem::path freshTestDirectory();

// Row `row` (1-based) of a text screen as UTF-8, 80 characters, trailing blanks kept.
std::string textRow(const Screen& screen, int row);
// The text of `length` cells from (column, row) as UTF-8.
std::string textAt(const Screen& screen, int column, int row, int length);
// Reads a whole file as bytes.
std::string fileBytes(const std::filesystem::path& path);
