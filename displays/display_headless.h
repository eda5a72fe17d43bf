// The headless display: keys from a file or standard input, screens to snapshot files.
// Implements: every key code from a byte stream read on demand; an ending signal (Ctrl+C,
// SIGTERM, ...) as keySignalled, also while a pipe or a FIFO has no key yet; a read error as
// keyInputFailed; snapshots at each wait of the program whose screen changed, and one at the end.
// Does not: show anything to a person, or decode terminal escape sequences (bytes are key codes).
#pragma once

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/file_descriptor.h"
#include "platform/snapshot.h"

// An open file descriptor that keys are read from, one byte when the program asks for a key,
// so that a pipe or a terminal is never read further than the run needs.
class KeyStream {
 public:
  // Standard input, left open at the end.
  static KeyStream standardInput();
  // Opens the file at `path`; nothing, with the reason in `error`, when it cannot be read. A
  // FIFO is opened at once, without waiting for its writer: the keys are waited for instead.
  static std::optional<KeyStream> openFile(const std::filesystem::path& path, std::string& error);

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

 private:
  void snapshot(const Screen& screen);

  KeyStream keys_;
  std::optional<SnapshotWriter> snapshots_;
  std::optional<Screen> lastSnapshot_;
  std::ostream& errors_;
  bool failureReported_ = false;
};
