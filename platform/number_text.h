// The only way numbers become text: fixed-point, scientific and whole-number forms, with
// rounding half away from zero on the decimal value and at most 11 significant digits.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/whole_number.h"

// v rounded to the nearest whole number, halves away from zero; never wraps (a huge v stays
// huge). Not-a-number stays not-a-number. Inline and without libm: the drawing rounds every
// coordinate of hundreds of thousands of lines. The step up or down is a selected 0 or 1, not
// a branch: the fraction of a norm falls either side of one half at random, and a branch
// mispredicted at each point of a sweep undoes the work begun on the next ones.
inline double rounded(double v) {
  constexpr double wholeFrom = 4503599627370496.0;  // 2^52: every real this large is whole
  if (!(std::fabs(v) < wholeFrom)) return v;
  const double truncated = static_cast<double>(static_cast<std::int64_t>(v));
  const double fraction = v - truncated;  // exact
  const double up = fraction >= 0.5 ? 1.0 : 0.0;
  const double down = fraction <= -0.5 ? 1.0 : 0.0;
  return std::copysign(truncated + up - down, v);  // -0.4 gives -0, as the library's rounding does
}
// x with d decimals, right-aligned in w characters, widened (never cut) when longer.
std::string fixedText(double x, int w, int d);
// The same text appended to `out`, for writers that build a line in place.
void appendFixedText(std::string& out, double x, int w, int d);
// fixedText always the decimal way, without the shortcut it takes for numbers written without
// decimals: the reference that shortcut is checked against.
std::string fixedTextByDecimalDigits(double x, int w, int d);
// x as [ -]d.dddE±dd with max(2, min(11, w - 6)) significant digits, right-aligned in w.
std::string scientificText(double x, int w);
// n in decimal, "-" before a negative value.
std::string integerText(long long n);
// What the texts above show of a real that is no number: "NaN", "Inf" or "-Inf". The program
// never reads one, but must not fail on it.
std::string_view nonFiniteText(double x);
// The same as the standard library's to_chars spells it: "nan", "-nan", "inf" or "-inf".
std::string_view standardNonFiniteText(double x);

// The shortcut of the numbers written without decimals, inline for the report's rows.
namespace numberText {

// |x| rounded to a whole number on the binary value, when that gives the digits of the decimal
// rounding; noShortcut when it may not (a plain value rather than an optional, which costs a
// stall on its return in the report's hot path). Whole numbers of up to 11 digits are their own
// digits. Otherwise, with p digits before the point, the 11 significant digits keep 11 - p
// decimals: the decimal rounding moves x by at most 0.5e-10 max(|x|, 1), and the shortest decimal
// lies within 1.2e-16 |x| of x. When the fraction is farther than 1e-10 max(|x|, 1) from one half,
// both roundings fall on the same side of it.
inline constexpr long long noShortcut = -1;
[[gnu::always_inline]] inline long long binaryRoundedMagnitude(double x) {
  constexpr double smallestTwelveDigits = 1e11;
  constexpr double relativeMargin = 1e-10;
  const double magnitude = std::fabs(x);
  if (!(magnitude < smallestTwelveDigits)) return noShortcut;
  const auto whole = static_cast<long long>(magnitude);            // truncated
  const double fraction = magnitude - static_cast<double>(whole);  // exact
  if (fraction == 0) return whole;
  if (std::fabs(fraction - 0.5) <= relativeMargin * std::max(magnitude, 1.0)) return noShortcut;
  return whole + (fraction > 0.5 ? 1 : 0);
}

}  // namespace numberText

// fixedText without decimals written at `out`, which has room for `room` characters, for the
// numbers whose rounding on the binary value gives the digits (nearly all of them), inline and
// in a call that never throws: its length, 0 when it needs more room, or needsDecimalDigits when
// only fixedText can write x. For the report's rows: on the web page a call that may throw, made
// while an object waits to be destroyed, goes through JavaScript. With room for 8 bytes, those
// past the length are scratch.
inline constexpr std::size_t needsDecimalDigits = static_cast<std::size_t>(-1);
[[gnu::always_inline]] inline std::size_t writeWholeNumberText(char* out, std::size_t room,
                                                               double x, int w) noexcept {
  const long long whole = numberText::binaryRoundedMagnitude(x);
  if (whole == numberText::noShortcut) return needsDecimalDigits;
  // "-" before any negative x, also one that rounds to 0, as the decimal rounding writes it.
  return writeWholeNumber(out, room, x < 0, static_cast<std::uint64_t>(whole), w);
}
