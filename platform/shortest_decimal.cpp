// Exact conversions of doubles. The shortest digits come from {fmt}, in every build (its
// shortest form finds them with the Dragonbox algorithm), laid out as std::to_chars lays them
// out; a decimal is read by the standard library where it has std::from_chars, else by strtod.
#include "platform/shortest_decimal.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <version>

#include "platform/number_text.h"

namespace {

// A positive finite double's shortest decimal: d1.d2d3… × 10^exponent, without trailing zeros.
struct Digits {
  std::array<char, 20> digits{};
  int count = 0;
  int exponent = 0;
};

int exponentOf(const char* p, const char* end) {
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int exponent = 0;
  for (; p != end; ++p) exponent = exponent * 10 + (*p - '0');
  return negative ? -exponent : exponent;
}

// The digits of {fmt}'s shortest text of `magnitude` (fixed as 0.000123 or 123.45, or
// scientific as 1.5e-07), whichever form it chose.
Digits shortestDigits(double magnitude) {
  std::array<char, 32> text{};
  const char* const end = fmt::format_to_n(text.data(), text.size(), FMT_COMPILE("{}"), magnitude).out;
  Digits decimal;
  int point = -1;
  int leadingZeros = 0;
  const char* p = text.data();
  for (; p != end && *p != 'e'; ++p) {
    if (*p == '.') {
      point = decimal.count + leadingZeros;
    } else if (*p == '0' && decimal.count == 0) {
      ++leadingZeros;  // 0.000123: zeros before the first digit that counts
    } else {
      decimal.digits[static_cast<std::size_t>(decimal.count++)] = *p;
    }
  }
  const int written = decimal.count + leadingZeros;
  if (point < 0) point = written;
  decimal.exponent = (p != end ? exponentOf(p + 1, end) : 0) + point - leadingZeros - 1;
  if (decimal.count == 0) return {{'0'}, 1, 0};
  while (decimal.count > 1 && decimal.digits[static_cast<std::size_t>(decimal.count - 1)] == '0') {
    --decimal.count;
  }
  return decimal;
}

// Appends to a text of at most `room` characters; `full` tells that it did not fit.
class Text {
 public:
  Text(char* out, std::size_t room) : out_(out), room_(room) {}
  void put(char c) {
    if (size_ < room_) out_[size_] = c;
    ++size_;
  }
  void put(std::string_view s) {
    for (const char c : s) put(c);
  }
  void putDigits(const Digits& d, int from, int to) {
    for (int i = from; i < to; ++i) put(d.digits[static_cast<std::size_t>(i)]);
  }
  std::size_t size() const { return size_; }
  bool full() const { return size_ > room_; }

 private:
  char* out_;
  std::size_t room_;
  std::size_t size_ = 0;
};

void putScientific(Text& text, const Digits& d) {
  text.putDigits(d, 0, 1);
  if (d.count > 1) {
    text.put('.');
    text.putDigits(d, 1, d.count);
  }
  text.put(d.exponent < 0 ? "e-" : "e+");
  const int magnitude = std::abs(d.exponent);
  if (magnitude < 10) text.put('0');
  std::array<char, 4> digits{};
  const char* const end = fmt::format_to(digits.data(), FMT_COMPILE("{}"), magnitude);
  text.put(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// The fixed form of shortest digits that go past the point.
void putFixed(Text& text, const Digits& d) {
  if (d.exponent >= 0) {
    text.putDigits(d, 0, d.exponent + 1);
    text.put('.');
    text.putDigits(d, d.exponent + 1, d.count);
  } else {
    text.put("0.");
    for (int i = -1; i > d.exponent; --i) text.put('0');
    text.putDigits(d, 0, d.count);
  }
}

std::size_t fixedLength(const Digits& d) {
  if (d.exponent >= 0) return static_cast<std::size_t>(d.count) + 1;
  return static_cast<std::size_t>(d.count - d.exponent) + 1;
}

std::size_t scientificLength(const Digits& d) {
  const int exponentDigits = std::abs(d.exponent) >= 100 ? 3 : 2;
  return static_cast<std::size_t>(d.count + (d.count > 1 ? 1 : 0) + 2 + exponentDigits);
}

// The shorter of the fixed and the scientific form (fixed on a tie). A whole number whose digits
// stop before the point is written exactly in the fixed form, as the standard's nearest text of
// that length.
void putShortest(Text& text, double magnitude) {
  const Digits decimal = shortestDigits(magnitude);
  if (decimal.exponent < decimal.count - 1) {
    if (fixedLength(decimal) <= scientificLength(decimal)) {
      putFixed(text, decimal);
    } else {
      putScientific(text, decimal);
    }
    return;
  }
  std::array<char, 320> exact{};
  const char* const end = fmt::format_to(exact.data(), FMT_COMPILE("{:.0f}"), magnitude);
  const auto length = static_cast<std::size_t>(end - exact.data());
  if (length <= scientificLength(decimal)) {
    text.put(std::string_view(exact.data(), length));
  } else {
    putScientific(text, decimal);
  }
}

void putNonFinite(Text& text, double v) { text.put(standardNonFiniteText(v)); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipDigits(const char* p, const char* last) {
  while (p != last && isDigit(*p)) ++p;
  return p;
}

}  // namespace

namespace portable {

std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) {
  const char* p = first != last && *first == '-' ? first + 1 : first;
  const char* const mantissa = p;
  p = skipDigits(p, last);
  std::size_t digits = static_cast<std::size_t>(p - mantissa);
  if (p != last && *p == '.') {
    const char* const fraction = p + 1;
    p = skipDigits(fraction, last);
    digits += static_cast<std::size_t>(p - fraction);
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  const bool nonZero = std::find_if(mantissa, p, [](char c) { return c >= '1' && c <= '9'; }) != p;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    const char* const end = skipDigits(exponent, last);
    if (end != exponent) p = end;
  }
  // strtod reads in the C locale's form, which the program keeps for numbers.
  const std::string text(first, p);
  const double parsed = std::strtod(text.c_str(), nullptr);
  if (std::isinf(parsed) || (parsed == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = parsed;
  return {p, std::errc{}};
}

}  // namespace portable

std::string shortestScientificText(double v) {
  std::array<char, shortestTextRoom> out{};
  Text text(out.data(), out.size());
  if (!std::isfinite(v)) {
    putNonFinite(text, v);
  } else {
    if (std::signbit(v)) text.put('-');
    putScientific(text, shortestDigits(std::fabs(v)));
  }
  return std::string(out.data(), text.size());
}

#if defined(__cpp_lib_to_chars)
std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) {
  return portable::readDecimalReal(first, last, value);
}
#endif

std::size_t writeShortestText(char* out, std::size_t room, double v) {
  Text text(out, room);
  // A whole number of fewer than six digits is those digits in either form (fixed wins the tie
  // of 10000 with 1e+04), and an integer's digits cost a fraction of a double's search: the
  // export's columns of positions and constant components are such numbers.
  if (v > -1e5 && v < 1e5 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
    std::array<char, 8> digits{};
    const char* const end = fmt::format_to(digits.data(), FMT_COMPILE("{}"), static_cast<int>(v));
    text.put(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
  } else if (!std::isfinite(v)) {
    putNonFinite(text, v);
  } else {
    if (std::signbit(v)) text.put('-');
    putShortest(text, std::fabs(v));
  }
  return text.full() ? 0 : text.size();
}
