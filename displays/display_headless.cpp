// The headless display: keys from a file, standard input or memory, screens to snapshot files.
#include "displays/display_headless.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/ending_signals.h"
#include "platform/line_text.h"

KeyStream KeyStream::standardInput() {
  return KeyStream(FileDescriptor(), STDIN_FILENO, "standard input");
}

std::optional<KeyStream> KeyStream::openFile(const std::filesystem::path& path,
                                             std::string& error) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.isOpen()) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // A directory opens, but every read would fail: refuse it now, with its reason.
  struct stat status {};
  if (fstat(file.get(), &status) == 0 && S_ISDIR(status.st_mode)) {
    error = std::strerror(EISDIR);
    return std::nullopt;
  }
  const int descriptor = file.get();
  return KeyStream(std::move(file), descriptor, "the key file " + quotedForLine(path.string()));
}

KeyStream KeyStream::fromBytes(std::string keys, int answerAtEnd) {
  KeyStream stream(FileDescriptor(), -1, "the keys");
  stream.bytes_ = std::move(keys);
  stream.answerAtEnd_ = answerAtEnd;
  return stream;
}

// Waits until a byte (or the end) can be read, or an ending signal came; a byte already there
// is taken first. A FIFO opened without blocking reads as ended while no writer has come yet;
// poll() waits for its writer instead.
bool KeyStream::waitUntilReadable() {
  std::array<pollfd, 2> waits{{{descriptor_, POLLIN, 0}, {endingSignalFd(), POLLIN, 0}}};
  for (;;) {
    // Cut by a signal: asked again, the wake of the signal and a byte already there both show.
    const int ready = poll(waits.data(), waits[1].fd >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR && waits[1].fd >= 0) continue;
    return ready < 0 || waits[0].revents != 0 || endingSignal() == 0;
  }
}

int KeyStream::next() {
  if (descriptor_ < 0) {  // keys from memory never wait
    if (nextByte_ >= bytes_.size()) return answerAtEnd_;
    return static_cast<unsigned char>(bytes_[nextByte_++]);
  }
  for (;;) {
    if (!waitUntilReadable()) return keySignalled(endingSignal());
    unsigned char byte = 0;
    const ssize_t got = ::read(descriptor_, &byte, 1);
    if (got == 1) return byte;
    if (got == 0) return keyInputEnded;
    if (errno == EINTR || errno == EAGAIN) continue;
    readError_ = "cannot read " + name_ + ": " + std::strerror(errno);
    return keyInputFailed;
  }
}

HeadlessDisplay::HeadlessDisplay(KeyStream keys,
                                 std::optional<std::filesystem::path> snapshotDirectory,
                                 std::ostream& errors)
    : keys_(std::move(keys)), errors_(errors) {
  if (snapshotDirectory) snapshots_.emplace(std::move(*snapshotDirectory));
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
  if (!lastSnapshot_) lastSnapshot_.emplace();
  keepVisibleScreen(screen, *lastSnapshot_);
}
