// The report's blocks: each written whole, at a multiple of the block size in the file.
#include "report/block_writer.h"

#include <cstring>

#include "platform/ending_signals.h"
#include "platform/file_descriptor.h"

// Run when the program cannot unwind (a crash signal, a lost X connection): the bytes produced
// so far reach the file.
void BlockWriter::writeOnCrash() {
  const int descriptor = shownToCrashes.descriptor.load(std::memory_order_acquire);
  const char* bytes = shownToCrashes.bytes.load(std::memory_order_acquire);
  const std::size_t size = shownToCrashes.size.load(std::memory_order_acquire);
  if (descriptor >= 0 && bytes != nullptr) writeAll(descriptor, {bytes, size});
}

void BlockWriter::start(int descriptor) {
  descriptor_ = descriptor;
  size_ = 0;
  pending_.resize(blockSize + cellRoom);
  showBufferToCrashes();
  shownToCrashes.size.store(0, std::memory_order_release);
  shownToCrashes.descriptor.store(descriptor, std::memory_order_release);
  addCrashRepair(writeOnCrash);
}

void BlockWriter::stop() {
  shownToCrashes.descriptor.store(-1, std::memory_order_release);
  removeCrashRepair(writeOnCrash);
  descriptor_ = -1;
  size_ = 0;
}

// Where the pending bytes are: changes only when the buffer is made or grows.
void BlockWriter::showBufferToCrashes() {
  shownToCrashes.bytes.store(pending_.data(), std::memory_order_release);
}

bool BlockWriter::put(std::string_view bytes) {
  if (size_ + bytes.size() > pending_.size()) {
    shownToCrashes.bytes.store(nullptr, std::memory_order_release);  // the bytes move
    pending_.resize(size_ + bytes.size() + cellRoom);
    showBufferToCrashes();
  }
  std::memcpy(end(), bytes.data(), bytes.size());
  return add(bytes.size());
}

// Every block thus starts at a multiple of the block size in the file, which lets the page
// cache hold the file in large pieces: writing it, writing it back and emptying it again for
// the next report of that name cost about a quarter less on ext4 than with blocks that end
// wherever a row does. Out of line, so that the test after every cell stays a few instructions.
[[gnu::noinline]] bool BlockWriter::writeFullBlocks() {
  while (size_ >= blockSize) {
    if (!writeStart(blockSize)) return false;
  }
  shownToCrashes.size.store(size_, std::memory_order_release);
  return true;
}

// Writes the first `n` pending bytes and keeps the rest, moved to the front; false when the
// system refuses some of them, and then nothing is kept. A crash meanwhile writes none of them
// again, so that the file never holds a byte twice.
bool BlockWriter::writeStart(std::size_t n) {
  shownToCrashes.size.store(0, std::memory_order_release);
  const bool written = writeAll(descriptor_, {pending_.data(), n});
  const std::size_t kept = written ? size_ - n : 0;
  std::memmove(pending_.data(), pending_.data() + n, kept);
  size_ = kept;
  return written;
}
