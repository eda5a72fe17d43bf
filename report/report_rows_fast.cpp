// The report's cells written in place: fixed pieces copied in moves of fixed size, numbers
// repeated from the row above copied, the usual numbers built inline in one 64-bit word
// (writeWholeNumberText).
#include "report/report_rows_fast.h"

#include <cstring>
#include <utility>

#include "platform/cp437.h"
#include "platform/number_text.h"
#include "platform/shortest_decimal.h"
#include "report/report_rows.h"

using fastRows::ColumnNumber;
using fastRows::Piece;

fastRows::Piece::Piece(std::string cp437) : length(cp437.size()), bytes(std::move(cp437)) {
  bytes.resize(length + move);
}

namespace {

// A cell written at `out` by the calls below, which check nothing on the way: the room of
// longestCell holds the longest. whole() says whether every number took the usual way.
class CellCursor {
 public:
  explicit CellCursor(char* out) : start_(out), at_(out) {}

  std::size_t length() const { return static_cast<std::size_t>(at_ - start_); }
  bool whole() const { return whole_; }

  void bytes(const Piece& piece) {
    if (piece.length <= Piece::move) {
      std::memcpy(at_, piece.bytes.data(), Piece::move);
    } else {
      std::memcpy(at_, piece.bytes.data(), piece.length);
    }
    at_ += piece.length;
  }
  // A literal of plain ASCII, whose length the compiler knows.
  template <std::size_t n>
  void ascii(const char (&text)[n]) {
    std::memcpy(at_, text, n - 1);
    at_ += n - 1;
  }
  // x without decimals, right-aligned in w, copied from the row above when its column holds
  // the same value.
  [[gnu::always_inline]] void number(ColumnNumber& column, double x, int w) {
    const std::uint64_t bits = bitsOf(x);
    if (column.length != 0 && column.bits == bits) {
      std::memcpy(at_, column.text, sizeof column.text);
      at_ += column.length;
      return;
    }
    // The usual numbers are at most 12 characters (11 digits and a sign) in fields of 4 or 5:
    // the room of a column's text always holds them.
    const std::size_t length = writeWholeNumberText(at_, sizeof column.text, x, w);
    if (length == needsDecimalDigits) {
      whole_ = false;
      return;
    }
    // The text is kept once the value repeats: reading back digits just written stalls, which
    // a column that changes at every row would pay for nothing.
    if (column.bits != bits) {
      column.bits = bits;
      column.length = 0;
    } else {
      std::memcpy(column.text, at_, sizeof column.text);
      column.length = length;
    }
    at_ += length;
  }

 private:
  char* start_;
  char* at_;
  bool whole_ = true;
};

// The plain cell instead, out of the way of the usual one; the copy cannot throw, so that on
// the web page the call that may throw makes no trip through JavaScript.
[[gnu::noinline]] std::size_t copyPlainCell(char* out, const std::string& cell) noexcept {
  std::memcpy(out, cell.data(), cell.size());
  return cell.size();
}

}  // namespace

FastRowCells::FastRowCells() : pointOpening_(utf8ToCp437("│ I (0, 0, ")) {}

std::size_t FastRowCells::writePointCell(char* out, double x) {
  CellCursor cell(out);
  cell.bytes(pointOpening_);
  cell.number(pointX_, x, 4);
  cell.ascii(")");
  return cell.whole() ? cell.length() : copyPlainCell(out, pointCellText(x));
}

std::size_t FastRowCells::writeResultantCell(char* out, double z, double norm) {
  if (!resultant_.holds(z, norm)) resultant_ = {z, norm, Piece(resultantCellText(z, norm))};
  CellCursor cell(out);
  cell.bytes(resultant_.bytes);
  return cell.length();
}

std::size_t FastRowCells::writeMomentCell(char* out, const Vec3& moment, double norm) {
  CellCursor cell(out);
  cell.ascii(" Mi:(");
  cell.number(momentX_, moment.x, 5);
  cell.ascii(", ");
  cell.number(momentY_, moment.y, 5);
  cell.ascii(", ");
  cell.number(momentZ_, moment.z, 5);
  cell.ascii(") ");
  cell.number(momentNorm_, norm, 5);
  cell.ascii("\r\n");
  return cell.whole() ? cell.length() : copyPlainCell(out, momentCellText(moment, norm));
}
