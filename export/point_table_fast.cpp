// The table's points and their CSV rows made a chunk at a time on several threads: each chunk
// works out its points in their place in the table and formats their rows into a text of its
// own, copying the numbers that repeat from the row above, as the report's rows do
// (report/report_rows_fast.cpp).
#include "export/point_table_fast.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "export/markup_text.h"
#include "platform/number_text.h"
#include "platform/shortest_decimal.h"
#include "torsor/torsor_math.h"

// The table's room is freed without destroying its points one by one.
static_assert(std::is_trivially_destructible_v<ExportPoint>);

PointTable::PointTable(std::size_t count)
    : points_(static_cast<ExportPoint*>(::operator new(count * sizeof(ExportPoint)))),
      count_(count) {}

void PointTable::Release::operator()(ExportPoint* points) const noexcept {
  ::operator delete(points);
}

namespace {

// A real of a column as last written: the moment's components and its norm often repeat from
// row to row (the moment's x and z in the usual sweep), and are then copied rather than
// formatted again. The value is compared bit for bit.
struct ColumnText {
  std::uint64_t bits = 0;  // the last value written
  std::size_t length = 0;  // of the text kept for `bits`; 0 while none is
  char text[shortestTextRoom] = {};
};

// A chunk's rows formatted straight into its text, which always keeps room for one more row of
// the usual numbers past its end.
class ChunkText {
 public:
  explicit ChunkText(std::size_t rows) : text_(rows * usualRow + rowRoom, '\0') {}

  void integer(long long v) { at_ = std::to_chars(at_, text_.data() + text_.size(), v).ptr; }
  void put(char c) { *at_++ = c; }
  void real(double v) { at_ += writeShortestDecimal(at_, shortestTextRoom, v); }
  void real(ColumnText& column, double v) {
    const std::uint64_t bits = bitsOf(v);
    if (column.length != 0 && column.bits == bits) {
      std::memcpy(at_, column.text, shortestTextRoom);
      at_ += column.length;
      return;
    }
    const std::size_t length = writeShortestDecimal(at_, shortestTextRoom, v);
    // Kept once the value repeats: reading back digits just written stalls, which a column that
    // changes at every row would pay for nothing.
    if (column.bits != bits) {
      column.bits = bits;
      column.length = 0;
    } else {
      std::memcpy(column.text, at_, shortestTextRoom);
      column.length = length;
    }
    at_ += length;
  }
  // A text of any length, the room grown for it.
  void text(std::string_view t) {
    makeRoom(t.size() + rowRoom);
    at_ += t.copy(at_, t.size());
  }
  void endRow() {
    *at_++ = '\r';
    *at_++ = '\n';
    makeRoom(rowRoom);
  }
  std::string finished() && {
    text_.resize(static_cast<std::size_t>(at_ - text_.data()));
    return std::move(text_);
  }

 private:
  // An index, six reals of at most shortestTextRoom characters, a rounded norm of at most 18
  // digits, their separators and the line end.
  static constexpr std::size_t rowRoom = 8 * (shortestTextRoom + 1) + 2;
  // What the largest sweep's rows take, near enough for the text to be made once.
  static constexpr std::size_t usualRow = 64;

  void makeRoom(std::size_t room) {
    const std::size_t used = static_cast<std::size_t>(at_ - text_.data());
    if (text_.size() - used >= room) return;
    text_.resize(std::max(2 * text_.size(), used + room));
    at_ = text_.data() + used;
  }

  std::string text_;
  char* at_ = text_.data();
};

// The columns of one chunk's rows, as writePointTableCsv writes them.
class ChunkRows {
 public:
  explicit ChunkRows(std::size_t rows) : text_(rows) {}

  void row(const ExportPoint& p) {
    text_.integer(p.index);
    text_.put(',');
    text_.real(p.x);
    text_.put(',');
    text_.real(momentX_, p.moment.x);
    text_.put(',');
    text_.real(momentY_, p.moment.y);
    text_.put(',');
    text_.real(momentZ_, p.moment.z);
    text_.put(',');
    text_.real(norm_, p.norm);
    text_.put(',');
    roundedNorm(p.roundedNorm);
    text_.endRow();
  }
  std::string finished() && { return std::move(text_).finished(); }

 private:
  // A whole number as the report writes it: its digits, straight, while it fits in 64 bits.
  void roundedNorm(double v) {
    if (v >= 0 && v < 1e18) {
      text_.integer(static_cast<long long>(v));
    } else {
      text_.text(fixedText(v, 1, 0));
    }
  }

  ChunkText text_;
  ColumnText momentX_, momentY_, momentZ_, norm_;
};

// The point of index i, as sweptPoint works it out, its norm taken once for both norms.
ExportPoint pointOfIndex(int i, const TorsorState& torsor) {
  const double x = static_cast<double>(static_cast<std::int64_t>(i) * torsor.step);
  const Vec3 moment = transportedMoment({x, 0, 0}, torsor);
  const double norm = vectorNorm(moment);
  return ExportPoint{i, x, moment, norm, rounded(norm)};
}

}  // namespace

PointTable sweptPointsWithCsv(const TorsorState& torsor,
                              const std::function<void(std::string_view)>& write,
                              std::size_t rowsPerChunk, std::size_t threads) {
  const int last = torsor.pointCount;
  const std::size_t count = last < 0 ? 0 : 2 * static_cast<std::size_t>(last) + 1;
  PointTable table(count);
  ExportPoint* const points = table.points_.get();
  write(pointTableCsvHeader);
  const std::size_t chunks = (count + rowsPerChunk - 1) / rowsPerChunk;
  const auto makeChunk = [&](std::size_t chunk) {
    const std::size_t first = chunk * rowsPerChunk;
    const std::size_t end = std::min(count, first + rowsPerChunk);
    ChunkRows rows(end - first);
    for (std::size_t k = first; k < end; ++k) {
      const int index = static_cast<int>(k) - last;
      rows.row(*::new (points + k) ExportPoint(pointOfIndex(index, torsor)));
    }
    return std::move(rows).finished();
  };
  makeChunksInOrder(chunks, chunks > 1 ? std::min(threads, chunks) : 0, makeChunk,
                    [&](std::string& text) { write(text); });
  return table;
}
