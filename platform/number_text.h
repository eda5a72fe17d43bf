// The only way numbers become text: fixed-point, scientific and whole-number forms, with
// rounding half away from zero on the decimal value and at most 11 significant digits.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

// v rounded to the nearest whole number, halves away from zero; never wraps (a huge v stays
// huge). Not-a-number stays not-a-number. Inline and without libm: the drawing rounds every
// coordinate of hundreds of thousands of lines.
inline double rounded(double v) {
  constexpr double wholeFrom = 4503599627370496.0;  // 2^52: every real this large is whole
  if (!(std::fabs(v) < wholeFrom)) return v;
  const double truncated = static_cast<double>(static_cast<std::int64_t>(v));
  const double fraction = v - truncated;  // exact
  double r = truncated;
  if (fraction >= 0.5) r += 1;
  if (fraction <= -0.5) r -= 1;
  return std::copysign(r, v);  // -0.4 gives -0, as the library's rounding does
}
// x with d decimals, right-aligned in w characters, widened (never cut) when longer.
std::string fixedText(double x, int w, int d);
// The same text appended to `out`, for writers that build a line in place.
void appendFixedText(std::string& out, double x, int w, int d);
// The same text written at `out`, which has room for `room` characters: its length, or 0 when
// it needs more room. The room past the length may be overwritten. For the report's rows,
// formatted straight into the file's buffer.
std::size_t writeFixedText(char* out, std::size_t room, double x, int w, int d);
// writeFixedText without decimals for the numbers whose rounding on the binary value gives the
// digits (nearly all of them), in a call that never throws: its length, 0 when it needs more
// room, or needsDecimalDigits when only writeFixedText can write x. For the report's rows: on
// the web page a call that may throw, made while an object waits to be destroyed, goes through
// JavaScript.
inline constexpr std::size_t needsDecimalDigits = static_cast<std::size_t>(-1);
std::size_t writeWholeNumberText(char* out, std::size_t room, double x, int w) noexcept;
// fixedText always the decimal way, without the shortcut it takes for numbers written without
// decimals: the reference that shortcut is checked against.
std::string fixedTextByDecimalDigits(double x, int w, int d);
// x as [ -]d.dddE±dd with max(2, min(11, w - 6)) significant digits, right-aligned in w.
std::string scientificText(double x, int w);
// n in decimal, "-" before a negative value.
std::string integerText(long long n);
