// The cells of the report's rows formatted straight into the file's buffer: the bytes of
// report/report_rows.h, without a string or a library call for the usual numbers, since the
// 65,535 rows of the largest sweep are most of what a report costs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/shortest_decimal.h"
#include "torsor/torsor_state.h"

namespace fastRows {

// Bytes in code page 437, kept with blank room after them so that a piece of a few dozen bytes
// is copied in one move of fixed size, without a library call.
struct Piece {
  static constexpr std::size_t move = 32;
  Piece() = default;
  explicit Piece(std::string cp437);
  std::size_t length = 0;
  std::string bytes;
};

// A number of the table as last written in its column: some columns of a sweep repeat from
// row to row (the moment's x and z), and are copied rather than formatted again. The value is
// compared bit for bit; the column's width never changes.
struct ColumnNumber {
  std::uint64_t bits = 0;  // the last value written
  std::size_t length = 0;  // of the text kept for `bits`; 0 while none is
  char text[16] = {};
};

// The resultant is the same at every point of a sweep, so its cell is formatted once and kept
// with the two values it shows (compared bit for bit).
struct ResultantCell {
  double z = 0;
  double norm = 0;
  Piece bytes;  // empty until formatted
  bool holds(double otherZ, double otherNorm) const {
    return bytes.length != 0 && bitsOf(z) == bitsOf(otherZ) && bitsOf(norm) == bitsOf(otherNorm);
  }
};

}  // namespace fastRows

// The cells of one report's rows. A cell with a number that the usual way cannot write (not a
// number, 12 digits or more, a fraction within 1e-10 of one half) is the plain cell.
class FastRowCells {
 public:
  // The longest text of a number without decimals: 309 digits and a sign.
  static constexpr std::size_t longestNumberText = 310;
  // The most bytes a cell writes: four of those numbers, the pieces between them and the blank
  // room of the last copy of fixed size.
  static constexpr std::size_t longestCell = 4 * longestNumberText + 128;

  FastRowCells();  // the fixed pieces in code page 437, made once a report

  // Each writes its cell at `out`, which has room for longestCell bytes, and returns its length.
  std::size_t writePointCell(char* out, double x);
  std::size_t writeResultantCell(char* out, double z, double norm);
  std::size_t writeMomentCell(char* out, const Vec3& moment, double norm);

 private:
  fastRows::Piece pointOpening_;
  fastRows::ResultantCell resultant_;
  fastRows::ColumnNumber pointX_, momentX_, momentY_, momentZ_, momentNorm_;
};
