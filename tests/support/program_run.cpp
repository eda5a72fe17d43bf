// A recording headless display and the in-process run of the program.
#include "tests/support/program_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "app/run.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "torsor/torsor_state.h"

namespace {

// Keys from a string, every wait recorded.
class RecordingDisplay : public Display {
 public:
  RecordingDisplay(std::string_view keys, ProgramRun& run) : keys_(keys), run_(run) {}

  void present(const Screen& shown, bool programWaits) override {
    if (!programWaits) return;
    WaitPoint wait{shown, {}};
    if (shown.mode == ScreenMode::graphics) wait.primitives = drawnPrimitives();
    run_.waits.push_back(std::move(wait));
  }

  int waitKeyCode() override {
    if (next_ >= keys_.size()) return keyInputEnded;
    return static_cast<unsigned char>(keys_[next_++]);
  }

  void finish(const Screen& shown) override {
    run_.finalScreen = shown;
    if (shown.mode == ScreenMode::graphics) run_.finalPrimitives = drawnPrimitives();
  }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  ProgramRun& run_;
};

}  // namespace

ProgramRun runProgramWithKeys(std::string_view keys, const std::filesystem::path& workDir,
                              const AfterDrawing& afterDrawing) {
  std::filesystem::create_directories(workDir);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(workDir);
  ProgramRun run;
  RecordingDisplay recorder(keys, run);
  const RunOutcome outcome = runOnDisplay(recorder, afterDrawing);
  std::filesystem::current_path(previous);
  run.status = outcome.status;
  run.message = outcome.message;
  return run;
}

namespace {
ProgramRun scriptedRun;
std::unique_ptr<RecordingDisplay> scriptedDisplay;
}  // namespace

void startMachineWithKeys(std::string_view keys) {
  scriptedRun = ProgramRun{};
  scriptedDisplay = std::make_unique<RecordingDisplay>(keys, scriptedRun);
  startMachine(*scriptedDisplay);
  resetTorsorState();
}

const std::vector<WaitPoint>& recordedWaits() { return scriptedRun.waits; }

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

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
