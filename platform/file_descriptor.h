// An open file descriptor owned by one object, and the one loop that writes every byte.
#pragma once

#include <string_view>
#include <utility>

// Closes its descriptor when destroyed, unless it was released; -1 holds none.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const { return descriptor_; }
  bool isOpen() const { return descriptor_ >= 0; }
  // Gives the descriptor up without closing it.
  int release() { return std::exchange(descriptor_, -1); }
  // Closes the descriptor held (its result lost) and holds `descriptor` instead.
  void reset(int descriptor = -1);
  // Closes the descriptor and says whether the system took every byte: a failed close may
  // have lost data still on its way to the disk. Errno tells why when false.
  bool close();

 private:
  int descriptor_ = -1;
};

// Writes every byte of `bytes` to `descriptor`, again after a partial write or an interrupted
// one; false when the system refuses some (errno says why). Once a signal that ends the run has
// come, whether it cut a write or came before, a device that takes no bytes for a moment is
// given up (errno EINTR), and later writes to it are not waited for again, so that a stuck device
// never holds the run; a regular file is still written whole. Async-signal-safe: the crash handlers
// use it.
bool writeAll(int descriptor, std::string_view bytes);
