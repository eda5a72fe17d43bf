// An open file descriptor owned by one object, and the one loop that writes every byte.
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::filesystem::path partial = path;
  partial += ".part";
  const auto fail = [&] {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    ::unlink(partial.c_str());
    return false;
  };
  FileDescriptor file(::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file.isOpen()) return fail();
  if (!writeAll(file.get(), bytes)) return fail();
  if (!file.close()) return fail();
  // The old file goes once the new bytes are all written, before the rename: ext4 writes a file
  // renamed over another out to the disk at once, milliseconds for a run of snapshots into the
  // same directory.
  ::unlink(path.c_str());
  if (std::rename(partial.c_str(), path.c_str()) != 0) return fail();
  return true;
}
