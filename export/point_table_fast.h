// The sweep's table and its CSV made together, a chunk of rows at a time on a few threads: the
// points of sweptPoints and the bytes of writePointTableCsv (export/point_table.h), which the
// tests compare them with. The largest sweep's 65,535 rows were most of the export's time.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "export/point_table.h"
#include "platform/work_threads.h"
#include "torsor/torsor_state.h"

// The points of a sweep, in room made for them and filled in place by the threads that work
// them out: a std::vector would first fill it with zeros on one thread, and the largest sweep's
// 3.7 MB of fresh pages would be faulted in one after the other.
class PointTable {
 public:
  PointTable() = default;
  std::span<const ExportPoint> points() const { return {points_.get(), count_}; }

 private:
  friend PointTable sweptPointsWithCsv(const TorsorState&,
                                       const std::function<void(std::string_view)>&, std::size_t,
                                       std::size_t);
  struct Release {
    void operator()(ExportPoint* points) const noexcept;
  };
  explicit PointTable(std::size_t count);

  std::unique_ptr<ExportPoint, Release> points_;
  std::size_t count_ = 0;
};

// Rows a chunk: some 53 KB of the largest sweep's text, 64 chunks in all.
inline constexpr std::size_t csvRowsPerChunk = 1024;

// Works out every point of the sweep of `torsor`, as sweptPoints does for torsorState, and hands
// their CSV table to `write`, the header first, then the rows in pieces, in order; the chunks of
// `rowsPerChunk` rows are made on `threads` threads (none: on the caller's), and `write` is
// called on the caller's thread. `torsor` is read alone: a copy of the state serves while the
// state itself is being drawn.
PointTable sweptPointsWithCsv(const TorsorState& torsor,
                              const std::function<void(std::string_view)>& write,
                              std::size_t rowsPerChunk = csvRowsPerChunk,
                              std::size_t threads = chunkThreadCount());
