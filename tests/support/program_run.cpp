// The in-process run of the program on the headless display, and what the tests share.
#include "tests/support/program_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "app/run.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "torsor/torsor_state.h"

ProgramRun runProgramWithKeys(std::string_view keys, const std::filesystem::path& workDir,
                              const AfterDrawing& afterDrawing,
                              const BeforeDrawing& beforeDrawing) {
  std::filesystem::create_directories(workDir);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(workDir);
  ProgramRun run;
  HeadlessDisplay display(KeyStream::fromBytes(std::string(keys)), std::nullopt);
  display.recordScreens(run);
  const RunOutcome outcome = runOnDisplay(display, afterDrawing, beforeDrawing);
  std::filesystem::current_path(previous);
  run.status = outcome.status;
  run.message = outcome.message;
  return run;
}

namespace {
ScreenRecord scriptedRecord;
std::optional<HeadlessDisplay> scriptedDisplay;
}  // namespace

void startMachineWithKeys(std::string_view keys, int answerAtEnd) {
  scriptedRecord = ScreenRecord{};
  replaceKeys(keys, answerAtEnd);
  startMachine(*scriptedDisplay);
  resetTorsorState();
}

void replaceKeys(std::string_view keys, int answerAtEnd) {
  scriptedDisplay.emplace(KeyStream::fromBytes(std::string(keys), answerAtEnd), std::nullopt);
  scriptedDisplay->recordScreens(scriptedRecord);
  attachDisplay(&*scriptedDisplay);
}

const ScreenRecord& recordedScreens() { return scriptedRecord; }

const std::vector<RecordedScreen>& recordedWaits() { return scriptedRecord.waits; }

namespace {

// The test directories of this test program, one tree per process so that test programs run
// at the same time (the plain and the sanitizer builds, other checkouts) never share one. The
// tree goes when the program ends.
struct ProcessTestRoot {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("roteval-tests-" + std::to_string(::getpid()));
  ~ProcessTestRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const std::filesystem::path& processTestRoot() {
  static const ProcessTestRoot root;
  return root.path;
}

}  // namespace

std::filesystem::path freshTestDirectory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const auto dir = processTestRoot() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string textAt(const Screen& shown, int column, int row, int length) {
  std::string cp437;
  for (int c = column; c < column + length; ++c)
    cp437 += static_cast<char>(shown.cell(c, row).code);
  return cp437ToUtf8(cp437);
}

std::string textRow(const Screen& shown, int row) { return textAt(shown, 1, row, textColumns); }

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int n = 0; n < times; ++n) text += piece;
  return text;
}

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
