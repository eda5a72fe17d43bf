// An open file descriptor owned by one object, and the one loop that writes every byte.
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/ending_signals.h"

void FileDescriptor::reset(int descriptor) {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = descriptor;
}

bool FileDescriptor::close() {
  // Linux frees the descriptor even when close fails, so it is never closed twice.
  return ::close(release()) == 0;
}

namespace {

// Once an ending signal came, no write may hold the run: a device gets this long to take some
// bytes, then is given up.
constexpr int endingWriteWaitMilliseconds = 250;

// The device last given up: the report's later writes (its last block, its close) find it still
// full, and are not waited for again, so that the run ends after one wait rather than one a write.
std::atomic<int> givenUpDescriptor{-1};

// Whether the device takes bytes within the wait (a regular file always does).
bool writableSoon(int descriptor) {
  if (givenUpDescriptor.load() == descriptor) return false;
  pollfd device{descriptor, POLLOUT, 0};
  int ready;
  do {
    ready = poll(&device, 1, endingWriteWaitMilliseconds);
  } while (ready < 0 && errno == EINTR);
  const bool writable = ready > 0 && (device.revents & POLLOUT) != 0;
  if (!writable) givenUpDescriptor.store(descriptor);
  return writable;
}

// The descriptor's file status flags with O_NONBLOCK for as long as it lives, then as they were:
// a device that takes part of a write then blocks (a pseudo-terminal) hands the rest back at once.
class NonBlocking {
 public:
  explicit NonBlocking(int descriptor)
      : descriptor_(descriptor), flags_(fcntl(descriptor, F_GETFL)) {
    if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0) fcntl(descriptor_, F_SETFL, flags_ | O_NONBLOCK);
  }
  NonBlocking(const NonBlocking&) = delete;
  NonBlocking& operator=(const NonBlocking&) = delete;
  ~NonBlocking() {
    const int savedErrno = errno;
    if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0) fcntl(descriptor_, F_SETFL, flags_);
    errno = savedErrno;
  }

 private:
  int descriptor_;
  int flags_;
};

// The rest of a write once an ending signal came: never blocked, each pause of the device
// bounded, so that one nobody reads is given up (errno EINTR).
bool writeAllWhileEnding(int descriptor, std::string_view bytes) {
  const NonBlocking nonBlocking(descriptor);
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (writableSoon(descriptor)) continue;
      errno = EINTR;
      return false;
    }
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    if (endingSignal() != 0) return writeAllWhileEnding(descriptor, bytes);
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;  // a signal: looked at above
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;  // a device that takes nothing would be written to forever
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
