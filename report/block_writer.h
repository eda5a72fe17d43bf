// The report file's bytes on their way to it: gathered in a buffer and written a block of
// 1 MiB at a time, each block whole and at a multiple of the block size in the file; and what a
// crash may still write of them.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>
#include <vector>

namespace blockWriter {

// What a crash handler may write: the descriptor and the pending bytes as they stood after the
// last whole cell. Stored with release order and read by a handler of the same thread, so that
// it never sees a size before the bytes it counts.
struct CrashView {
  std::atomic<int> descriptor = -1;
  std::atomic<const char*> bytes = nullptr;
  std::atomic<std::size_t> size = 0;
};

}  // namespace blockWriter

class BlockWriter {
 public:
  // A long sweep makes one system call per block, not one per row: 5 for the 4.9 MB of the
  // largest sweep. Each write costs the file system tens of microseconds of its own, so the
  // blocks are large, and all of the same size.
  static constexpr std::size_t blockSize = 1024 * 1024;
  // The room there always is after the pending bytes, for a cell written straight into it
  // without being measured first.
  static constexpr std::size_t cellRoom = 4096;

  BlockWriter() = default;
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Gathers the bytes of the file just opened as `descriptor`, none yet; from now on a crash
  // writes those not yet written. One writer at a time is started.
  void start(int descriptor);
  // Drops the bytes not yet written; a crash writes nothing more.
  void stop();

  // Where the next bytes go, with room for cellRoom of them.
  char* end() { return pending_.data() + size_; }
  // The `n` bytes just written at end() join the pending ones, and every full block goes to the
  // file: false when the system refused some of it (errno says why).
  [[nodiscard]] bool add(std::size_t n) {
    size_ += n;
    if (size_ >= blockSize) return writeFullBlocks();
    shownToCrashes.size.store(size_, std::memory_order_release);
    return true;
  }
  // Bytes of any length, as add() takes them.
  [[nodiscard]] bool put(std::string_view bytes);
  // Every pending byte to the file: false when the system refused some, and then none is kept.
  [[nodiscard]] bool writePending() { return writeStart(size_); }

 private:
  // One writer at a time is shown to crashes: the report's.
  static inline blockWriter::CrashView shownToCrashes;
  static void writeOnCrash();

  bool writeFullBlocks();
  bool writeStart(std::size_t n);
  void showBufferToCrashes();

  std::vector<char> pending_;  // keeps its length: cells are formatted straight into it
  std::size_t size_ = 0;       // of the bytes not yet written, at the start of pending_
  int descriptor_ = -1;
};
