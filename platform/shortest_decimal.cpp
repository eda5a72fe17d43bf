// Exact conversions of doubles. The shortest digits come from {fmt}, in every build (the
// Dragonbox algorithm of its shortest texts), laid out as std::to_chars lays them out; a decimal
// is read by the standard library where it has std::from_chars, else by strtod.
#include "platform/shortest_decimal.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <version>

#include "platform/number_text.h"
#include "platform/whole_number.h"

namespace {

// A positive finite double's shortest decimal: d1.d2d3… × 10^exponent, without trailing zeros.
struct Digits {
  // Room past the digits for whole copies; left uninitialised, as only the digits are read.
  std::array<char, 40> digits;
  int count = 0;
  int exponent = 0;
};

// The digits of a significand below 10^17 at `out`, which has room for 24: their count. Eight
// at a time, each eight in one 64-bit word.
int writeSignificand(char* out, std::uint64_t significand) {
  constexpr std::uint64_t eightPlaces = 100'000'000;
  const auto putEight = [](char* at, std::uint32_t n) {
    const std::uint64_t word = wholeNumber::inMemoryOrder(wholeNumber::eightDigits(n));
    std::memcpy(at, &word, sizeof word);
  };
  std::uint64_t head = significand;
  int tailWords = 0;
  std::array<std::uint32_t, 2> tails{};
  while (head >= eightPlaces) {
    tails[static_cast<std::size_t>(tailWords++)] = static_cast<std::uint32_t>(head % eightPlaces);
    head /= eightPlaces;
  }
  const auto first = static_cast<std::uint32_t>(head);
  const int headCount = wholeNumber::shortDigitCount(first);
  char headDigits[8];
  putEight(headDigits, first);
  std::memcpy(out, headDigits + 8 - headCount, 8);
  char* end = out + headCount;
  for (int i = tailWords - 1; i >= 0; --i, end += 8)
    putEight(end, tails[static_cast<std::size_t>(i)]);
  return static_cast<int>(end - out);
}

// The shortest digits that read back as `magnitude`, from {fmt}'s Dragonbox: its significand
// and power of ten (no trailing zeros), written out. The digits of the library's own shortest
// texts, without the formatting that std::to_chars's layout would undo.
Digits shortestDigits(double magnitude) {
  Digits decimal;
  if (magnitude == 0) {
    decimal.digits[0] = '0';
    decimal.count = 1;
    return decimal;
  }
  const auto shortest = fmt::detail::dragonbox::to_decimal(magnitude);
  decimal.count = writeSignificand(decimal.digits.data(), shortest.significand);
  decimal.exponent = shortest.exponent + decimal.count - 1;
  return decimal;
}

// A text of at most shortestTextRoom characters, made in place.
struct Text {
  std::array<char, shortestTextRoom + 24> chars;  // only what was put is read
  char* end = chars.data();

  void put(char c) { *end++ = c; }
  void put(std::string_view s) {
    for (const char c : s) *end++ = c;
  }
  // The room past the text holds a whole copy of the digits, only `to - from` of which count.
  void putDigits(const Digits& d, int from, int to) {
    std::memcpy(end, d.digits.data() + from, 17);
    end += to - from;
  }
  std::size_t size() const { return static_cast<std::size_t>(end - chars.data()); }
};

std::size_t scientificLength(const Digits& d) {
  const int exponentDigits = std::abs(d.exponent) >= 100 ? 3 : 2;
  return static_cast<std::size_t>(d.count + (d.count > 1 ? 1 : 0) + 2 + exponentDigits);
}

void putScientific(Text& text, const Digits& d) {
  text.putDigits(d, 0, 1);
  if (d.count > 1) {
    text.put('.');
    text.putDigits(d, 1, d.count);
  }
  text.put(d.exponent < 0 ? "e-" : "e+");
  const int magnitude = std::abs(d.exponent);
  if (magnitude >= 100) text.put(static_cast<char>('0' + magnitude / 100));
  text.put(static_cast<char>('0' + magnitude / 10 % 10));
  text.put(static_cast<char>('0' + magnitude % 10));
}

// The fixed form: a whole number whose digits stop before the point is written exactly (it has
// exponent + 1 digits, as its shortest decimal), as the standard's nearest text of that length.
std::size_t fixedLength(const Digits& d) {
  if (d.exponent >= d.count - 1) return static_cast<std::size_t>(d.exponent) + 1;
  if (d.exponent >= 0) return static_cast<std::size_t>(d.count) + 1;
  return static_cast<std::size_t>(d.count - d.exponent) + 1;
}

void putFixed(Text& text, const Digits& d, double magnitude) {
  if (d.exponent >= d.count - 1) {
    text.end = fmt::format_to(text.end, FMT_COMPILE("{:.0f}"), magnitude);
  } else if (d.exponent >= 0) {
    text.putDigits(d, 0, d.exponent + 1);
    text.put('.');
    text.putDigits(d, d.exponent + 1, d.count);
  } else {
    text.put("0.");
    for (int i = -1; i > d.exponent; --i) text.put('0');
    text.putDigits(d, 0, d.count);
  }
}

// The shorter of the fixed and the scientific form, fixed on a tie: never longer than the
// longest scientific text, "2.2250738585072014e-308".
void putShortest(Text& text, double magnitude) {
  const Digits decimal = shortestDigits(magnitude);
  if (fixedLength(decimal) <= scientificLength(decimal)) {
    putFixed(text, decimal, magnitude);
  } else {
    putScientific(text, decimal);
  }
}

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
  Text text;
  if (!std::isfinite(v)) {
    text.put(standardNonFiniteText(v));
  } else {
    if (std::signbit(v)) text.put('-');
    putScientific(text, shortestDigits(std::fabs(v)));
  }
  return std::string(text.chars.data(), text.size());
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
  // A whole number of fewer than six digits is those digits in either form (fixed wins the tie
  // of 10000 with 1e+04), and an integer's digits cost a fraction of a double's search: the
  // export's columns of positions and constant components are such numbers.
  if (v > -1e5 && v < 1e5 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
    const auto n = static_cast<int>(v);
    return writeWholeNumber(out, room, n < 0, static_cast<std::uint64_t>(n < 0 ? -n : n), 0);
  }
  Text text;
  if (!std::isfinite(v)) {
    text.put(standardNonFiniteText(v));
  } else {
    if (std::signbit(v)) text.put('-');
    putShortest(text, std::fabs(v));
  }
  if (text.size() > room) return 0;
  // The usual room, that of the longest text, takes the whole of it in one copy of known size.
  if (room >= shortestTextRoom) {
    std::memcpy(out, text.chars.data(), shortestTextRoom);
  } else {
    std::memcpy(out, text.chars.data(), text.size());
  }
  return text.size();
}
