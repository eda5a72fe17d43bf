// Fuzzes the whole program with arbitrary key-code streams on a headless display.
//
// Every input is one run, from the title screen on, in a private temporary directory (the run
// may write report files there; the directory is current only during the run, so that paths
// given to the fuzzer stay relative to where it was started). A run must end with one of the
// documented exit statuses and never crash, hang or meet undefined behaviour. Runs are bounded: at
// most 4096 key codes, and the keys end once the program starts a seventh graphics screen, so that
// a string of the largest sweeps (65,535 points each) cannot make one input take minutes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/run.h"
#include "displays/display_headless.h"

namespace {

constexpr std::size_t mostKeyCodes = 4096;
constexpr int mostGraphicsScreens = 6;  // the title screen and five drawings
constexpr std::array<int, 8> documentedStatuses{0, 1, 2, 3, 4, 5, 101, 130};

void require(bool holds, const char* what, int status) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_program: %s (exit status %d)\n", what, status);
  std::abort();
}

bool documented(int status) {
  for (const int known : documentedStatuses) {
    if (status == known) return true;
  }
  return false;
}

std::filesystem::path workingDirectory;
std::filesystem::path startDirectory;

// Report files of one input must not pile up over millions of inputs.
void emptyWorkingDirectory() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(workingDirectory, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

void removeWorkingDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(workingDirectory, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/roteval-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("fuzz_program: no temporary working directory");
    std::abort();
  }
  workingDirectory = pattern;
  startDirectory = std::filesystem::current_path();
  std::atexit(removeWorkingDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeadlessDisplay keys(KeyStream::fromBytes(std::string(reinterpret_cast<const char*>(data),
                                                        size < mostKeyCodes ? size : mostKeyCodes)),
                       std::nullopt);
  keys.endKeysAfterGraphicsScreens(mostGraphicsScreens);
  std::filesystem::current_path(workingDirectory);
  const RunOutcome outcome = runOnDisplay(keys);
  emptyWorkingDirectory();
  std::filesystem::current_path(startDirectory);
  require(documented(outcome.status), "undocumented exit status", outcome.status);
  require(outcome.status == 0 || !outcome.message.empty(), "an early end without a message",
          outcome.status);
  return 0;
}
