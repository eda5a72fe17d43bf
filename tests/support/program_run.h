// Drives the real program in-process on the headless display, keys from memory and every
// screen recorded, for the tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_flow.h"
#include "displays/display_headless.h"
#include "platform/display.h"
#include "platform/screen.h"

// What a whole run presented (the screen at each wait, the last one), and how it ended.
struct ProgramRun : ScreenRecord {
  int status = 0;
  std::string message;  // the early-end message, empty after a normal end
};

// Runs the whole program with `keys` as the key codes (each byte one code), in `workDir`
// (made when missing; the current directory is restored afterwards), `afterDrawing` and
// `beforeDrawing` told of each drawing as the binary's export is. When the keys run out the run
// ends as the binary's does, with status 2.
ProgramRun runProgramWithKeys(std::string_view keys, const std::filesystem::path& workDir,
                              const AfterDrawing& afterDrawing = {},
                              const BeforeDrawing& beforeDrawing = {});

// For tests of one screen or operation: powers on the machine with `keys` as the key codes
// (each byte one code) and a fresh torsor state. When the keys run out, the display answers
// `answerAtEnd` and the waiting operation ends the run by throwing ProgramEnd (status 2 for
// keyInputEnded). Each call replaces the previous keys and forgets the recorded screens.
void startMachineWithKeys(std::string_view keys, int answerAtEnd = keyInputEnded);
// New keys for the machine as it is: the screen, the console and what was recorded stay.
void replaceKeys(std::string_view keys, int answerAtEnd = keyInputEnded);
// What the display was shown since startMachineWithKeys.
const ScreenRecord& recordedScreens();
// The screen at each wait since startMachineWithKeys.
const std::vector<RecordedScreen>& recordedWaits();

// A fresh empty directory, named after the running test, in a temporary tree of this test
// program alone, removed when the program ends.
std::filesystem::path freshTestDirectory();

// Row `row` (1-based) of a text screen as UTF-8, 80 characters, trailing blanks kept.
std::string textRow(const Screen& screen, int row);
// The text of `length` cells from (column, row) as UTF-8.
std::string textAt(const Screen& screen, int column, int row, int length);
// `piece` written `times` times one after the other.
std::string repeated(std::string_view piece, int times);
// Reads a whole file as bytes.
std::string fileBytes(const std::filesystem::path& path);
