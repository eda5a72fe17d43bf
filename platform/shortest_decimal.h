// Doubles to and from decimal text exactly: the shortest decimal that reads back as the same
// double, the correctly rounded double of a decimal, and a double's bits. The shortest digits
// come from {fmt} in every build, laid out as std::to_chars lays them out, so that the program
// and the web page (whose libc++ has no floating-point std::to_chars) write the same texts; a
// decimal is read by std::from_chars, or where the standard library lacks it by the portable
// reader, built on the C library's exact strtod. A double's bits are copied, as std::bit_cast
// would, in every build.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// What std::to_chars(out, out + room, v) writes: the shortest text that reads back as v, in
// fixed or scientific form, whichever is shorter (fixed on a tie); "inf", "-inf", "nan", "-nan".
// Its length, or 0 when it needs more room (shortestTextRoom is always enough); the bytes past
// the length, within the room, are scratch. For the export's tables, which write hundreds of
// thousands of them straight into their buffer.
std::size_t writeShortestText(char* out, std::size_t room, double v);
constexpr std::size_t shortestTextRoom = 24;  // the longest, "-2.2250738585072014e-308"
// What std::to_chars(first, last, v, std::chars_format::scientific) writes: the shortest
// digits as d.ddde±dd.
std::string shortestScientificText(double v);
// What std::from_chars(first, last, value) does with a decimal number ([-]digits[.digits]
// [e[±]digits], no "inf" or "nan"): the double nearest to it, result_out_of_range when that is
// too large or rounds to zero from non-zero digits (value then untouched), invalid_argument
// when the text starts with no number.
std::from_chars_result readDecimalReal(const char* first, const char* last, double& value);
// The 64 bits of v, so that 0.0 and -0.0 differ and a NaN equals itself. Inline: the report
// compares the numbers of its columns at every row, and a call that the compiler must assume
// may throw costs the web page a trip through JavaScript.
inline std::uint64_t bitsOf(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The portable reader, built everywhere so that it is checked against the standard one.
namespace portable {
std::from_chars_result readDecimalReal(const char* first, const char* last, double& value);
}  // namespace portable
