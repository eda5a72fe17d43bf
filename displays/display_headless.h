// The headless display: keys from a file or standard input, screens to snapshot files.
// Implements: every key code from a byte stream read on demand; Ctrl+C as keyInterrupted;
// snapshots at each wait of the program whose screen changed, and one at the end.
// Does not: show anything to a person, or decode terminal escape sequences (bytes are key codes).
#pragma once

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/snapshot.h"

// An open file descriptor that keys are read from, one byte when the program asks for a key,
// so that a pipe or a terminal is never read further than the run needs.
class KeyStream {
 public:
  // Standard input, left open at the end.
  static KeyStream standardInput();
  // Opens the file at `path`; nothing, with the reason in `error`, when it cannot be read.
  static std::optional<KeyStream> openFile(const std::filesystem::path& path, std::string& error);

  KeyStream(KeyStream&& other) noexcept;
  KeyStream& operator=(KeyStream&&) = delete;
  ~KeyStream();

  // The next byte (0..255); keyInputEnded at the end of the stream or on a reading error;
  // keyInterrupted when the read was cut by Ctrl+C.
  int next();

 private:
  KeyStream(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
  int descriptor_;
  bool owned_;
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

 private:
  void snapshot(const Screen& screen);

  KeyStream keys_;
  std::optional<SnapshotWriter> snapshots_;
  std::optional<Screen> lastSnapshot_;
  std::ostream& errors_;
  bool failureReported_ = false;
  struct sigaction previousInterruptAction_ {};
};
