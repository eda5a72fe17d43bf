// The sweep's points as a CSV table for spreadsheets and plotting, one row at a time.
#include "export/point_table.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/markup_text.h"
#include "platform/number_text.h"
#include "platform/shortest_decimal.h"
#include "torsor/torsor_math.h"

ExportPoint sweptPoint(int i) {
  const double x = static_cast<double>(static_cast<std::int64_t>(i) * torsorState.step);
  const Vec3 moment = transportedMoment({x, 0, 0});
  return ExportPoint{i, x, moment, vectorNorm(moment), roundedNorm(moment)};
}

std::vector<ExportPoint> sweptPoints() {
  std::vector<ExportPoint> points;
  points.reserve(2 * static_cast<std::size_t>(std::max<int>(torsorState.pointCount, 0)) + 1);
  for (int i = -torsorState.pointCount; i <= torsorState.pointCount; ++i)
    points.push_back(sweptPoint(i));
  return points;
}

namespace {

// Rows formatted straight into one buffer, which goes to the stream when it holds some 64 KB:
// no string per number, and a few dozen calls into the stream instead of one per row.
class RowBuffer {
 public:
  explicit RowBuffer(std::ostream& out)
      : out_(out), buffer_(flushAt + rowRoom), end_(buffer_.data()) {}

  void put(char c) { *end_++ = c; }
  void integer(long long v) { end_ = std::to_chars(end_, limit(), v).ptr; }
  void real(double v) { end_ += writeShortestDecimal(end_, shortestTextRoom, v); }
  void text(std::string_view t) {
    if (t.size() > static_cast<std::size_t>(limit() - end_)) flush();
    if (t.size() > buffer_.size()) {
      out_.write(t.data(), static_cast<std::streamsize>(t.size()));
      return;
    }
    end_ += t.copy(end_, t.size());
  }
  // After each row: the room left always holds one more row of numbers.
  void endRow() {
    put('\r');
    put('\n');
    if (end_ - buffer_.data() >= static_cast<std::ptrdiff_t>(flushAt)) flush();
  }
  void flush() {
    out_.write(buffer_.data(), end_ - buffer_.data());
    end_ = buffer_.data();
  }

 private:
  static constexpr std::size_t flushAt = 64 * 1024;
  // An index and seven numbers of at most shortestTextRoom characters, with their separators.
  static constexpr std::size_t rowRoom = 8 * (shortestTextRoom + 1) + 2;

  char* limit() { return buffer_.data() + buffer_.size(); }

  std::ostream& out_;
  std::vector<char> buffer_;
  char* end_;
};

// A whole number as the report writes it: its digits, straight, while it fits in 64 bits.
void writeRoundedNorm(RowBuffer& row, double v) {
  if (v >= 0 && v < 1e18) {
    row.integer(static_cast<long long>(v));
  } else {
    row.text(fixedText(v, 1, 0));
  }
}

}  // namespace

void writePointTableCsv(std::ostream& out, std::span<const ExportPoint> points) {
  out << pointTableCsvHeader;
  RowBuffer row(out);
  for (const ExportPoint& p : points) {
    row.integer(p.index);
    for (const double v : {p.x, p.moment.x, p.moment.y, p.moment.z, p.norm}) {
      row.put(',');
      row.real(v);
    }
    row.put(',');
    writeRoundedNorm(row, p.roundedNorm);
    row.endRow();
  }
  row.flush();
}
