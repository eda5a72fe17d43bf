// An open file descriptor owned by one object, and the one loop that writes every byte.
#include "platform/file_descriptor.h"

#include <unistd.h>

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

bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR && endingSignal() == 0) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;  // a device that takes nothing would be written to forever
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
