// One long run: a thousand torsors, each with a report, some redrawn at other zoom factors.
// Nothing may grow with the number of torsors: open descriptors, heap in use, resident memory;
// and every report file, KIMVEL100.TXT and beyond included, must be complete.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/run.h"
#include "displays/display_headless.h"
#include "tests/support/program_run.h"

#if defined(__SANITIZE_ADDRESS__)
#define ROTEVAL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROTEVAL_UNDER_ASAN 1
#endif
#endif
#ifdef ROTEVAL_UNDER_ASAN
// The heap in use as AddressSanitizer counts it (glibc's counters do not see its allocator);
// declared here as GCC does not install the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int torsorCount = 1000;
constexpr int firstSampledTorsor = 100;  // the allocator and the caches have settled by then

// The example torsor of the report's golden file: O (0, 0, -50), Ro 40, Mo 30, N 2, step 10.
const std::string exampleForm = "0 0 -50 40 30 2 10\r";

struct Usage {
  std::size_t descriptors = 0;
  std::size_t heapBytes = 0;
  std::size_t residentBytes = 0;
};

std::size_t openDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

std::size_t heapInUse() {
#ifdef ROTEVAL_UNDER_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// Title key; then per torsor: the form, no to "modify", yes to the report, the key that ends
// the viewing; every tenth torsor is redrawn at 1.20 and then at 1.10; then another torsor,
// except after the last: no, and the farewell key.
struct LongRunScript {
  std::string keys = " ";
  std::vector<std::size_t> formStarts;
};

LongRunScript longRunScript() {
  LongRunScript script;
  for (int torsor = 0; torsor < torsorCount; ++torsor) {
    script.formStarts.push_back(script.keys.size());
    script.keys += exampleForm + "NO ";
    if (torsor % 10 == 0) script.keys += "O++\x1b O-\x1b ";
    script.keys += torsor + 1 < torsorCount ? "NO" : "NN ";
  }
  return script;
}

std::string withoutFirstLine(const std::string& bytes) {
  return bytes.substr(bytes.find('\n') + 1);
}

class LongRun : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = freshTestDirectory();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

TEST_F(LongRun, ThousandTorsorsKeepResourcesFlatAndEveryReportComplete) {
  const LongRunScript script = longRunScript();
  // What the process holds at the first key of two torsors' forms, when no report is open.
  const std::size_t sampleAt[] = {script.formStarts[firstSampledTorsor], script.formStarts.back()};
  std::vector<Usage> samples;
  HeadlessDisplay display(KeyStream::fromBytes(script.keys), std::nullopt);
  display.watchKeyWaits([&](std::size_t keysGiven) {
    if (samples.size() < std::size(sampleAt) && keysGiven == sampleAt[samples.size()]) {
      samples.push_back({openDescriptors(), heapInUse(), residentBytes()});
    }
  });
  const std::size_t descriptorsBefore = openDescriptors();

  const RunOutcome outcome = runOnDisplay(display);

  ASSERT_EQ(outcome.status, 0) << outcome.message;
  EXPECT_EQ(openDescriptors(), descriptorsBefore);
  ASSERT_EQ(samples.size(), 2u);
  const Usage& early = samples[0];
  const Usage& late = samples[1];
  EXPECT_EQ(late.descriptors, early.descriptors);
  // 900 torsors later: a leak of even 64 bytes per torsor would show.
  EXPECT_LT(late.heapBytes, early.heapBytes + 900 * 64) << "heap grew with the torsors";
#ifndef ROTEVAL_UNDER_ASAN  // AddressSanitizer's quarantine makes resident memory grow anyway
  EXPECT_LT(late.residentBytes, early.residentBytes + 2 * 1024 * 1024);
#endif

  const std::string golden = fileBytes(ROTEVAL_SOURCE_DIR "/tests/golden/KIMVEL0.TXT");
  ASSERT_EQ(fileBytes("KIMVEL0.TXT"), golden);
  const std::string table = withoutFirstLine(golden);
  for (int number = 0; number < torsorCount; ++number) {
    const std::string name = "KIMVEL" + std::to_string(number) + ".TXT";
    const std::string bytes = fileBytes(name);
    ASSERT_EQ(bytes.substr(0, bytes.find('\n') + 1), std::string(22, ' ') + "- " + name + " -\r\n");
    ASSERT_EQ(withoutFirstLine(bytes), table) << name << " is not the complete report";
  }
  EXPECT_FALSE(std::filesystem::exists("KIMVEL1000.TXT"));
}

}  // namespace
