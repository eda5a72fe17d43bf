// Numbers as text, rounded on their decimal digits rather than on the binary double.
#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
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

// A whole number right-aligned in w; "-" before any negative x, also when it rounds to 0 ("-0",
// as the decimal rounding writes it).
void appendWholeNumber(std::string& out, double x, long long magnitude, int w) {
  constexpr std::size_t longestText = 21;  // a 64-bit magnitude's 20 digits and a sign
  const std::size_t start = out.size();
  const std::size_t room = static_cast<std::size_t>(std::max(w, 0)) + longestText;
  out.resize(start + room);
  const std::size_t length =
      writeWholeNumber(out.data() + start, room, x < 0, static_cast<std::uint64_t>(magnitude), w);
  out.resize(start + length);
}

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
    out += rightAligned(std::string(nonFiniteText(x)), w);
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

}  // namespace

std::string fixedText(double x, int w, int d) {
  std::string text;
  appendFixedText(text, x, w, d);
  return text;
}

void appendFixedText(std::string& out, double x, int w, int d) { appendFixed(out, x, w, d, true); }

std::string fixedTextByDecimalDigits(double x, int w, int d) {
  std::string text;
  appendFixed(text, x, w, d, false);
  return text;
}

std::string scientificText(double x, int w) {
  if (!std::isfinite(x)) return rightAligned(std::string(nonFiniteText(x)), w);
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
  const std::string exponentDigits = integerText(std::abs(exponent));
  if (exponentDigits.size() < 2) text += '0';
  text += exponentDigits;
  return rightAligned(std::move(text), w);
}

std::string integerText(long long n) {
  const bool negative = n < 0;
  // The magnitude in unsigned arithmetic, where the most negative n has one as well.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  char text[24];
  return std::string(text, writeWholeNumber(text, sizeof text, negative, magnitude, 0));
}

std::string_view nonFiniteText(double x) {
  if (std::isnan(x)) return "NaN";
  return x < 0 ? "-Inf" : "Inf";
}

std::string_view standardNonFiniteText(double x) {
  if (std::isnan(x)) return std::signbit(x) ? "-nan" : "nan";
  return std::signbit(x) ? "-inf" : "inf";
}
