// The headless display: keys from a file or standard input, screens to snapshot files.
#include "displays/display_headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Set by Ctrl+C; the next (or the current) wait for a key answers keyInterrupted, so that the
// run ends through the program's own end and the report file keeps what was written.
volatile std::sig_atomic_t interruptRequested = 0;

void noteInterrupt(int) { interruptRequested = 1; }

}  // namespace

KeyStream KeyStream::standardInput() { return KeyStream(STDIN_FILENO, false); }

std::optional<KeyStream> KeyStream::openFile(const std::filesystem::path& path,
                                             std::string& error) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // A directory opens, but every read would fail: refuse it now, with its reason.
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    error = std::strerror(EISDIR);
    return std::nullopt;
  }
  return KeyStream(descriptor, true);
}

KeyStream::KeyStream(KeyStream&& other) noexcept
    : descriptor_(other.descriptor_), owned_(std::exchange(other.owned_, false)) {}

KeyStream::~KeyStream() {
  if (owned_) ::close(descriptor_);
}

int KeyStream::next() {
  for (;;) {
    if (interruptRequested) return keyInterrupted;
    unsigned char byte = 0;
    const ssize_t got = ::read(descriptor_, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    return keyInputEnded;
  }
}

HeadlessDisplay::HeadlessDisplay(KeyStream keys,
                                 std::optional<std::filesystem::path> snapshotDirectory,
                                 std::ostream& errors)
    : keys_(std::move(keys)), errors_(errors) {
  if (snapshotDirectory) snapshots_.emplace(std::move(*snapshotDirectory));
  // Without SA_RESTART, so that Ctrl+C also cuts a read that is waiting for a key.
  struct sigaction action {};
  action.sa_handler = noteInterrupt;
  sigemptyset(&action.sa_mask);
  interruptRequested = 0;
  sigaction(SIGINT, &action, &previousInterruptAction_);
}

HeadlessDisplay::~HeadlessDisplay() {
  sigaction(SIGINT, &previousInterruptAction_, nullptr);
  interruptRequested = 0;
}

void HeadlessDisplay::present(const Screen& screen, bool programWaits) {
  if (!programWaits || !snapshots_) return;
  if (lastSnapshot_ && sameVisibleScreen(*lastSnapshot_, screen)) return;
  snapshot(screen);
}

int HeadlessDisplay::waitKeyCode() { return keys_.next(); }

void HeadlessDisplay::finish(const Screen& screen) {
  if (snapshots_) snapshot(screen);
}

void HeadlessDisplay::snapshot(const Screen& screen) {
  std::string error;
  if (!snapshots_->write(screen, error) && !failureReported_) {
    errors_ << "roteval: snapshot not written (" << error << "); the run goes on\n";
    failureReported_ = true;
  }
  lastSnapshot_ = screen;
}
