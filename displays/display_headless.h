// The headless display: keys from a file, standard input or memory, screens to snapshot files
// and, for the tests, to a record in memory.
// Implements: every key code from a byte stream read on demand; Ctrl+C as keyInterrupted;
// snapshots at each wait of the program whose screen changed, and one at the end.
// Does not: show anything to a person, or decode terminal escape sequences (bytes are key codes).
#pragma once

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"

// Where the keys come from: an open file descriptor read one byte when the program asks for a
// key, so that a pipe or a terminal is never read further than the run needs; or bytes in memory.
class KeyStream {
 public:
  // Standard input, left open at the end.
  static KeyStream standardInput();
  // Opens the file at `path`; nothing, with the reason in `error`, when it cannot be read.
  static std::optional<KeyStream> openFile(const std::filesystem::path& path, std::string& error);
  // Each byte of `keys` one key code; once they have run out, `answerAtEnd` at every further
  // wait (keyInputEnded as at the end of a file, keyInterrupted or keySignalled(n)).
  static KeyStream fromBytes(std::string keys, int answerAtEnd = keyInputEnded);

  KeyStream(KeyStream&& other) noexcept;
  KeyStream& operator=(KeyStream&&) = delete;
  ~KeyStream();

  // The next byte (0..255); keyInputEnded at the end of the stream or on a reading error;
  // keyInterrupted when the read was cut by Ctrl+C.
  int next();
  // True when the keys are read from a descriptor, where a read may block.
  bool readsDescriptor() const { return descriptor_ >= 0; }

 private:
  KeyStream(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
  int descriptor_;
  bool owned_;
  std::string bytes_;  // keys from memory, when there is no descriptor
  std::size_t nextByte_ = 0;
  int answerAtEnd_ = keyInputEnded;
};

// A screen the display was given, with the primitives drawn since graphics started (in graphics
// mode and while the device records them; empty otherwise).
struct RecordedScreen {
  Screen screen;
  std::vector<Primitive> primitives;
};

// What a run presented, in order, for the tests to read.
struct ScreenRecord {
  std::vector<RecordedScreen> waits;       // each time the program started to wait for a key
  std::optional<RecordedScreen> finished;  // the screen the run ended on
  int updates = 0;                         // presents while the program did not wait (echoes)
};

class HeadlessDisplay : public Display {
 public:
  // Snapshots are written into `snapshotDirectory` when one is given. A snapshot that cannot
  // be written is reported once on `errors` and the run goes on.
  HeadlessDisplay(KeyStream keys, std::optional<std::filesystem::path> snapshotDirectory,
                  std::ostream& errors = std::cerr);
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;
  ~HeadlessDisplay() override;

  // A snapshot when the program waits and the screen differs from the last snapshot.
  void present(const Screen& screen, bool programWaits) override;
  int waitKeyCode() override;
  // Always one last snapshot, so that the files end with the screen the run ended on.
  void finish(const Screen& screen) override;

  // Every screen presented from now on is also kept in `record` (which must outlive the run).
  void recordScreens(ScreenRecord& record) { record_ = &record; }
  // Once the program starts graphics screen number `count + 1`, the keys end: a run of arbitrary
  // keys cannot go on drawing sweep after sweep.
  void endKeysAfterGraphicsScreens(int count) { mostGraphicsScreens_ = count; }
  // Told, each time the program waits for a key, how many keys were handed out before: lets a
  // test act at a given point of a script.
  void watchKeyWaits(std::function<void(std::size_t keysGiven)> watcher) {
    keyWaitWatcher_ = std::move(watcher);
  }

 private:
  void snapshot(const Screen& screen);
  void record(const Screen& screen, bool programWaits);
  void countGraphicsScreens(const Screen& screen);

  KeyStream keys_;
  std::size_t keysGiven_ = 0;
  ScreenRecord* record_ = nullptr;
  std::optional<int> mostGraphicsScreens_;
  int graphicsScreens_ = 0;
  bool lastWasGraphics_ = false;
  std::function<void(std::size_t)> keyWaitWatcher_;
  bool handlesInterrupt_;
  std::optional<SnapshotWriter> snapshots_;
  std::optional<Screen> lastSnapshot_;
  std::ostream& errors_;
  bool failureReported_ = false;
  struct sigaction previousInterruptAction_ {};
};
