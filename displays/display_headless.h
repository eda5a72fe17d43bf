// The headless display: keys from a file, standard input or memory, screens to snapshot files
// and, for the tests, to a record in memory.
// Implements: every key code from a byte stream read on demand; an ending signal (Ctrl+C,
// SIGTERM, ...) as keySignalled, also while a pipe or a FIFO has no key yet; a read error as
// keyInputFailed; snapshots at each wait of the program whose screen changed, and one at the end.
// Does not: show anything to a person, or decode terminal escape sequences (bytes are key codes).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/file_descriptor.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"

// Where the keys come from: an open file descriptor read one byte when the program asks for a
// key, so that a pipe or a terminal is never read further than the run needs; or bytes in memory.
class KeyStream {
 public:
  // Standard input, left open at the end.
  static KeyStream standardInput();
  // Opens the file at `path`; nothing, with the reason in `error`, when it cannot be read. A
  // FIFO is opened at once, without waiting for its writer: the keys are waited for instead.
  static std::optional<KeyStream> openFile(const std::filesystem::path& path, std::string& error);
  // Each byte of `keys` one key code; once they have run out, `answerAtEnd` at every further
  // wait (keyInputEnded as at the end of a file, keyInterrupted or keySignalled(n)).
  static KeyStream fromBytes(std::string keys, int answerAtEnd = keyInputEnded);

  // The next byte (0..255); keyInputEnded at the end of the stream; keyInputFailed on a reading
  // error (readError() says which); keySignalled(n) once an ending signal came.
  int next();
  // "cannot read the key file 'k': Input/output error", after keyInputFailed.
  const std::string& readError() const { return readError_; }

 private:
  KeyStream(FileDescriptor owned, int descriptor, std::string name)
      : owned_(std::move(owned)), descriptor_(descriptor), name_(std::move(name)) {}
  bool waitUntilReadable();

  FileDescriptor owned_;  // none for standard input, which is left open at the end
  int descriptor_;
  std::string name_;  // "the key file 'k'" or "standard input", for the error
  std::string readError_;
  std::string bytes_;  // keys from memory, when there is no descriptor (-1)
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

  // A snapshot when the program waits and the screen differs from the last snapshot.
  void present(const Screen& screen, bool programWaits) override;
  int waitKeyCode() override;
  std::string whyNoKeys() const override { return keys_.readError(); }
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
  std::optional<SnapshotWriter> snapshots_;
  std::optional<Screen> lastSnapshot_;  // what the last snapshot showed, for the next to compare
  std::ostream& errors_;
  bool failureReported_ = false;
};
