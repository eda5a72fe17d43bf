// Numbers as text, rounded on their decimal digits rather than on the binary double.
#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/shortest_decimal.h"

namespace {

// The significant digits of a real that the program keeps.
constexpr int significantDigits = 11;

// A non-negative number as decimal digits: 0.d1d2d3… × 10^pointPosition, no leading zero;
// zero has no digits.
struct DecimalDigits {
  std::string digits;
  int pointPosition = 0;  // how many digits stand before the decimal point
};

// The shortest decimal that reads back as |x|: 0.145 is 0.145 here, not 0.14499999….
DecimalDigits decimalDigitsOf(double x) {
  const std::string text = shortestScientificText(std::fabs(x));
  const std::string_view scientific(text);
  const std::size_t e = scientific.find('e');
  DecimalDigits decimal;
  for (const char c : scientific.substr(0, e)) {
    if (c != '.') decimal.digits += c;
  }
  int exponent = 0;
  const std::string_view exponentText = scientific.substr(e + 1);
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);
  decimal.pointPosition = exponent + 1;
  while (!decimal.digits.empty() && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

// Keeps the first `keep` digits, rounding half away from zero on the first digit dropped; a
// carry past the leading digit moves the point (9.96 to 2 digits is 10).
void roundToDigits(DecimalDigits& decimal, int keep) {
  if (keep < 0 || decimal.digits.size() <= static_cast<std::size_t>(keep)) {
    if (keep < 0) decimal.digits.clear();
    return;
  }
  const bool up = decimal.digits[static_cast<std::size_t>(keep)] >= '5';
  decimal.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    std::size_t i = decimal.digits.size();
    while (i > 0 && decimal.digits[i - 1] == '9') decimal.digits[--i] = '0';
    if (i == 0) {
      decimal.digits.insert(decimal.digits.begin(), '1');
      ++decimal.pointPosition;
    } else {
      ++decimal.digits[i - 1];
    }
  }
  while (!decimal.digits.empty() && decimal.digits.back() == '0') decimal.digits.pop_back();
}

// The digit at `index` counted from the leading one; "0" beyond the kept digits.
char digitAt(const DecimalDigits& decimal, int index) {
  if (index < 0 || index >= static_cast<int>(decimal.digits.size())) return '0';
  return decimal.digits[static_cast<std::size_t>(index)];
}

// What a real that is no number shows; the program never reads one, but must not fail on it.
std::string nonFiniteText(double x) {
  if (std::isnan(x)) return "NaN";
  return x < 0 ? "-Inf" : "Inf";
}

// Right-aligns in w characters the text appended to `out` since `start`.
void padFrom(std::string& out, std::size_t start, int w) {
  const std::size_t length = out.size() - start;
  const auto width = static_cast<std::size_t>(std::max(w, 0));
  if (length < width) out.insert(start, width - length, ' ');
}

std::string rightAligned(std::string text, int w) {
  padFrom(text, 0, w);
  return text;
}

// A whole number right-aligned in w, in one append; "-" before any negative x, also when it
// rounds to 0 ("-0", as the decimal rounding writes it).
void appendWholeNumber(std::string& out, double x, long long magnitude, int w) {
  constexpr std::ptrdiff_t blanks = 16;  // ready before the digits: the usual fields need fewer
  char text[blanks + 21];
  std::memset(text, ' ', blanks);
  char* first = text + blanks;
  char* const last = std::to_chars(first, std::end(text), magnitude).ptr;
  if (x < 0) *--first = '-';
  const std::ptrdiff_t padding = std::max<std::ptrdiff_t>(w - (last - first), 0);
  const std::ptrdiff_t ready = std::min(padding, first - text);
  if (padding > ready) out.append(static_cast<std::size_t>(padding - ready), ' ');
  out.append(first - ready, last);
}

// n's decimal digits written two at a time, ending just before `end`: where they start.
char* digitsBefore(char* end, long long n) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // In 32 bits once the number fits, which divides faster.
  while (n > 0xFFFF'FFFF) {
    end -= 2;
    std::memcpy(end, pairs + 2 * (n % 100), 2);
    n /= 100;
  }
  auto m = static_cast<std::uint32_t>(n);
  while (m >= 100) {
    end -= 2;
    std::memcpy(end, pairs + 2 * (m % 100), 2);
    m /= 100;
  }
  if (m >= 10) {
    end -= 2;
    std::memcpy(end, pairs + 2 * m, 2);
  } else {
    *--end = static_cast<char>('0' + m);
  }
  return end;
}

// How many decimal digits n has; n < 10^11, as the shortcut gives.
std::size_t digitCount(long long n) {
  if (n < 100'000) return n < 10 ? 1 : n < 100 ? 2 : n < 1'000 ? 3 : n < 10'000 ? 4 : 5;
  std::size_t count = 6;
  for (long long limit = 1'000'000; count < 11 && n >= limit; limit *= 10) ++count;
  return count;
}

// The same whole number written at `out` with room for `room` characters: its length, or 0
// when it needs more room. With room to spare, the blanks go in as one store of fixed size
// (bytes past the length are scratch) and the digits straight after them, without a library
// call and without reading back what was just written.
std::size_t writeWholeNumber(char* out, std::size_t room, double x, long long magnitude, int w) {
  const std::size_t used = digitCount(magnitude) + (x < 0 ? 1 : 0);
  const std::size_t length = std::max(used, static_cast<std::size_t>(std::max(w, 0)));
  if (length > room) return 0;
  const std::size_t padding = length - used;
  constexpr std::size_t blanks = 16;
  if (padding <= blanks && room >= blanks) {
    std::memcpy(out, "                ", blanks);
  } else {
    std::memset(out, ' ', padding);
  }
  if (x < 0) out[padding] = '-';
  digitsBefore(out + length, magnitude);
  return length;
}

// The general way of writeFixedText, through a string; kept out of its hot path.
[[gnu::noinline]] std::size_t writeByDecimalDigits(char* out, std::size_t room, double x, int w,
                                                   int d);

// x with `decimals` decimals, rounded on its shortest decimal form to 11 significant digits,
// then to the decimals shown.
void appendDecimalFixed(std::string& out, double x, int decimals) {
  DecimalDigits decimal = decimalDigitsOf(x);
  roundToDigits(decimal, significantDigits);
  roundToDigits(decimal, decimal.pointPosition + decimals);
  if (x < 0) out += '-';
  if (decimal.digits.empty() || decimal.pointPosition <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < decimal.pointPosition; ++i) out += digitAt(decimal, i);
  }
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += digitAt(decimal, decimal.pointPosition + i);
  }
}

// fixedText appended to `out`; with `shortcut`, numbers without decimals that round alike on
// the binary value skip the decimal digits.
void appendFixed(std::string& out, double x, int w, int d, bool shortcut) {
  if (!std::isfinite(x)) {
    out += rightAligned(nonFiniteText(x), w);
    return;
  }
  if (shortcut && d <= 0) {
    if (const long long whole = numberText::binaryRoundedMagnitude(x);
        whole != numberText::noShortcut) {
      appendWholeNumber(out, x, whole, w);
      return;
    }
  }
  const std::size_t start = out.size();
  appendDecimalFixed(out, x, std::max(d, 0));
  padFrom(out, start, w);
}

std::size_t writeByDecimalDigits(char* out, std::size_t room, double x, int w, int d) {
  std::string text;
  appendFixed(text, x, w, d, true);
  if (text.size() > room) return 0;
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

}  // namespace

std::string fixedText(double x, int w, int d) {
  std::string text;
  appendFixedText(text, x, w, d);
  return text;
}

void appendFixedText(std::string& out, double x, int w, int d) { appendFixed(out, x, w, d, true); }

std::size_t writeFixedText(char* out, std::size_t room, double x, int w, int d) {
  // Not-a-number and the infinities take no shortcut.
  if (d <= 0) {
    if (const long long whole = numberText::binaryRoundedMagnitude(x);
        whole != numberText::noShortcut) {
      return writeWholeNumber(out, room, x, whole, w);
    }
  }
  return writeByDecimalDigits(out, room, x, w, d);
}

std::size_t writeWholeNumberText(char* out, std::size_t room, double x, int w) noexcept {
  const long long whole = numberText::binaryRoundedMagnitude(x);
  return whole == numberText::noShortcut ? needsDecimalDigits
                                         : writeWholeNumber(out, room, x, whole, w);
}

std::string fixedTextByDecimalDigits(double x, int w, int d) {
  std::string text;
  appendFixed(text, x, w, d, false);
  return text;
}

std::string scientificText(double x, int w) {
  if (!std::isfinite(x)) return rightAligned(nonFiniteText(x), w);
  const int shown = std::clamp(w - 6, 2, significantDigits);
  DecimalDigits decimal = decimalDigitsOf(x);
  roundToDigits(decimal, significantDigits);
  roundToDigits(decimal, shown);
  // Zero has no leading digit; it is written with the exponent 0.
  const int exponent = decimal.digits.empty() ? 0 : decimal.pointPosition - 1;
  std::string text = x < 0 ? "-" : " ";
  text += digitAt(decimal, 0);
  text += '.';
  for (int i = 1; i < shown; ++i) text += digitAt(decimal, i);
  text += exponent < 0 ? "E-" : "E+";
  const std::string exponentDigits = std::to_string(std::abs(exponent));
  if (exponentDigits.size() < 2) text += '0';
  text += exponentDigits;
  return rightAligned(std::move(text), w);
}

std::string integerText(long long n) { return std::to_string(n); }
