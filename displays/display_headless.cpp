// The headless display: keys from a file, standard input or memory, screens to snapshot files.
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

KeyStream KeyStream::fromBytes(std::string keys, int answerAtEnd) {
  KeyStream stream(-1, false);
  stream.bytes_ = std::move(keys);
  stream.answerAtEnd_ = answerAtEnd;
  return stream;
}

KeyStream::KeyStream(KeyStream&& other) noexcept
    : descriptor_(other.descriptor_),
      owned_(std::exchange(other.owned_, false)),
      bytes_(std::move(other.bytes_)),
      nextByte_(other.nextByte_),
      answerAtEnd_(other.answerAtEnd_) {}

KeyStream::~KeyStream() {
  if (owned_) ::close(descriptor_);
}

int KeyStream::next() {
  if (!readsDescriptor()) {
    if (nextByte_ >= bytes_.size()) return answerAtEnd_;
    return static_cast<unsigned char>(bytes_[nextByte_++]);
  }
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
    : keys_(std::move(keys)), handlesInterrupt_(keys_.readsDescriptor()), errors_(errors) {
  if (snapshotDirectory) snapshots_.emplace(std::move(*snapshotDirectory));
  // Keys from memory never block: Ctrl+C keeps its default action there (a benchmark or a
  // fuzzer stops at once).
  if (!handlesInterrupt_) return;
  // Without SA_RESTART, so that Ctrl+C also cuts a read that is waiting for a key.
  struct sigaction action {};
  action.sa_handler = noteInterrupt;
  sigemptyset(&action.sa_mask);
  interruptRequested = 0;
  sigaction(SIGINT, &action, &previousInterruptAction_);
}

HeadlessDisplay::~HeadlessDisplay() {
  if (!handlesInterrupt_) return;
  sigaction(SIGINT, &previousInterruptAction_, nullptr);
  interruptRequested = 0;
}

void HeadlessDisplay::present(const Screen& screen, bool programWaits) {
  if (mostGraphicsScreens_) countGraphicsScreens(screen);
  if (record_ != nullptr) record(screen, programWaits);
  if (!programWaits || !snapshots_) return;
  if (lastSnapshot_ && sameVisibleScreen(*lastSnapshot_, screen)) return;
  snapshot(screen);
}

int HeadlessDisplay::waitKeyCode() {
  if (keyWaitWatcher_) keyWaitWatcher_(keysGiven_);
  if (mostGraphicsScreens_ && graphicsScreens_ > *mostGraphicsScreens_) return keyInputEnded;
  const int code = keys_.next();
  if (code >= 0) ++keysGiven_;
  return code;
}

void HeadlessDisplay::finish(const Screen& screen) {
  if (record_ != nullptr) {
    record_->finished = RecordedScreen{screen, {}};
    if (screen.mode == ScreenMode::graphics) record_->finished->primitives = drawnPrimitives();
  }
  if (snapshots_) snapshot(screen);
}

void HeadlessDisplay::record(const Screen& screen, bool programWaits) {
  if (!programWaits) {
    ++record_->updates;
    return;
  }
  RecordedScreen& shown = record_->waits.emplace_back();
  shown.screen = screen;
  if (screen.mode == ScreenMode::graphics) shown.primitives = drawnPrimitives();
}

// A graphics screen starts where a present in graphics mode follows one in text mode.
void HeadlessDisplay::countGraphicsScreens(const Screen& screen) {
  const bool graphics = screen.mode == ScreenMode::graphics;
  if (graphics && !lastWasGraphics_) ++graphicsScreens_;
  lastWasGraphics_ = graphics;
}

void HeadlessDisplay::snapshot(const Screen& screen) {
  std::string error;
  if (!snapshots_->write(screen, error) && !failureReported_) {
    errors_ << "roteval: snapshot not written (" << error << "); the run goes on\n";
    failureReported_ = true;
  }
  lastSnapshot_ = screen;
}
