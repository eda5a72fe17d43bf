// The headless display: keys read byte by byte from a file or a pipe or taken from memory,
// snapshots only at changed waits, always one at the end, a failing snapshot reported once; the
// record of the screens and the bounds the tests and the fuzzers use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "displays/display_headless.h"
#include "platform/ending_signals.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

std::vector<int> drainKeys(KeyStream& keys) {
  std::vector<int> codes;
  do {
    codes.push_back(keys.next());
  } while (codes.back() >= 0);
  codes.push_back(keys.next());  // the end stays the end
  return codes;
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(HeadlessKeys, EveryByteOfAFileIsOneKeyCodeThenTheInputEnds) {
  const fs::path file = freshTestDirectory() / "keys.bin";
  std::ofstream(file, std::ios::binary) << std::string("4\r\0\x3b\xff", 5);
  std::string error;
  std::optional<KeyStream> keys = KeyStream::openFile(file, error);
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(drainKeys(*keys),
            (std::vector<int>{'4', 13, 0, 0x3b, 255, keyInputEnded, keyInputEnded}));
}

TEST(HeadlessKeys, MissingFileOrDirectoryIsRefusedWithTheReason) {
  const fs::path dir = freshTestDirectory();
  std::string error;
  EXPECT_FALSE(KeyStream::openFile(dir / "none", error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(KeyStream::openFile(dir, error));
  EXPECT_EQ(error, "Is a directory");
}

// Standard input stands in for a pipe: the display reads only as far as the keys asked for.
TEST(HeadlessKeys, PipeIsReadOnlyAsFarAsTheKeysAskedFor) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int savedInput = dup(STDIN_FILENO);
  dup2(ends[0], STDIN_FILENO);
  close(ends[0]);
  ASSERT_EQ(write(ends[1], "ab", 2), 2);
  {
    HeadlessDisplay display(KeyStream::standardInput(), std::nullopt);
    EXPECT_EQ(display.waitKeyCode(), 'a');
  }
  char rest = 0;
  EXPECT_EQ(read(STDIN_FILENO, &rest, 1), 1);  // still there after the display is gone
  EXPECT_EQ(rest, 'b');
  close(ends[1]);
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
}

// An ending signal is caught for the whole process: each case runs in a child of its own.
// A FIFO without a writer has no key yet: the wait ends on the signal, not on the FIFO.
TEST(HeadlessKeys, SignalWhileAFifoHasNoWriterEndsTheWait) {
  const fs::path fifo = freshTestDirectory() / "keys.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    EXPECT_EXIT(
        {
          catchEndingSignals();
          std::string error;
          std::optional<KeyStream> keys = KeyStream::openFile(fifo, error);
          if (!keys) std::_Exit(2);
          HeadlessDisplay display(std::move(*keys), std::nullopt);
          std::thread([signalNumber] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            kill(getpid(), signalNumber);
          }).detach();
          std::_Exit(display.waitKeyCode() == keySignalled(signalNumber) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "signal " << signalNumber;
  }
}

// A read error is not the end of the keys: it says what could not be read.
TEST(HeadlessKeys, ReadErrorIsAFailureWithTheReason) {
  std::string error;
  std::optional<KeyStream> keys = KeyStream::openFile("/proc/self/mem", error);
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(keys->next(), keyInputFailed);
  EXPECT_EQ(keys->readError(), "cannot read the key file '/proc/self/mem': Input/output error");
}

TEST(HeadlessKeys, KeysFromMemoryThenTheAnswerAtTheirEnd) {
  for (const int answer : {keyInputEnded, keyInterrupted, keySignalled(15)}) {
    KeyStream keys = KeyStream::fromBytes(std::string("a\0\xff", 3), answer);
    EXPECT_EQ(drainKeys(keys), (std::vector<int>{'a', 0, 255, answer, answer}));
  }
}

// Keys from memory never block, so Ctrl+C keeps the action it had (a fuzzer's, the default).
TEST(HeadlessKeys, KeysFromMemoryLeaveCtrlCAlone) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  HeadlessDisplay display(KeyStream::fromBytes("a"), std::nullopt);
  struct sigaction during {};
  sigaction(SIGINT, nullptr, &during);
  EXPECT_EQ(during.sa_handler, before.sa_handler);
}

TEST(HeadlessRecord, KeepsEveryWaitTheUpdatesBetweenAndTheLastScreen) {
  ScreenRecord record;
  HeadlessDisplay display(KeyStream::fromBytes(""), std::nullopt);
  display.recordScreens(record);
  Screen shown;
  display.present(shown, true);
  display.present(shown, true);  // unchanged, kept all the same: every wait counts
  shown.cell(1, 1).code = 'A';
  display.present(shown, false);
  display.present(shown, false);
  shown.cell(2, 1).code = 'B';
  display.finish(shown);
  ASSERT_EQ(record.waits.size(), 2u);
  EXPECT_EQ(record.waits[1].screen.cell(1, 1).code, ' ');
  EXPECT_EQ(record.updates, 2);
  ASSERT_TRUE(record.finished);
  EXPECT_EQ(record.finished->screen.cells, shown.cells);
}

TEST(HeadlessBounds, KeysEndOnceTheProgramStartsOneGraphicsScreenTooMany) {
  HeadlessDisplay display(KeyStream::fromBytes("abcdef"), std::nullopt);
  display.endKeysAfterGraphicsScreens(2);
  Screen text;
  Screen graphics;
  graphics.mode = ScreenMode::graphics;
  std::vector<int> codes;
  for (const Screen* shown : {&graphics, &graphics, &text, &graphics, &text, &graphics}) {
    display.present(*shown, false);
    codes.push_back(display.waitKeyCode());
  }
  // The third graphics screen starts at the sixth present.
  EXPECT_EQ(codes, (std::vector<int>{'a', 'b', 'c', 'd', 'e', keyInputEnded}));
}

TEST(HeadlessWatch, IsToldHowManyKeysWereHandedOutAtEachWait) {
  HeadlessDisplay display(KeyStream::fromBytes("ab"), std::nullopt);
  std::vector<std::size_t> told;
  display.watchKeyWaits([&](std::size_t keysGiven) { told.push_back(keysGiven); });
  for (int wait = 0; wait < 4; ++wait) display.waitKeyCode();
  EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2, 2}));
}

class HeadlessSnapshots : public ::testing::Test {
 protected:
  HeadlessSnapshots()
      : dir_(freshTestDirectory() / "shots"), display_(KeyStream::standardInput(), dir_, errors_) {}

  fs::path dir_;
  std::ostringstream errors_;
  HeadlessDisplay display_;
};

TEST_F(HeadlessSnapshots, OnlyWaitsWithAChangedScreenAndAlwaysTheEnd) {
  Screen shown;
  display_.present(shown, true);  // 0001
  display_.present(shown, true);  // unchanged
  shown.cursorColumn = 9;
  display_.present(shown, true);  // the cursor alone is no change
  shown.cell(1, 1).code = 'A';
  display_.present(shown, false);  // not a wait
  shown.mode = ScreenMode::graphics;
  display_.present(shown, true);  // 0002
  display_.finish(shown);         // 0003, the end, though unchanged
  EXPECT_EQ(filesIn(dir_),
            (std::vector<std::string>{"0001.png", "0001.txt", "0002.png", "0003.png"}));
  EXPECT_EQ(errors_.str(), "");
}

TEST(HeadlessSnapshotFailure, IsReportedOnceAndTheRunGoesOn) {
  const fs::path dir = freshTestDirectory();
  std::ofstream(dir / "file") << "not a directory";
  std::ostringstream errors;
  HeadlessDisplay display(KeyStream::standardInput(), dir / "file" / "shots", errors);
  Screen shown;
  display.present(shown, true);
  shown.cell(1, 1).code = 'A';
  display.present(shown, true);
  display.finish(shown);
  const std::string reported = errors.str();
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
  EXPECT_EQ(reported.rfind("roteval: snapshot not written (", 0), 0u) << reported;
}

}  // namespace
