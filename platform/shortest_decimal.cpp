// Exact conversions of doubles: the standard library's where it has them, else printf/strtod.
#include "platform/shortest_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <version>

#include "platform/number_text.h"

namespace {

// A positive finite double's decimal: d1.d2d3… × 10^exponent.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// The digits and exponent of printf's "%.*e" text.
Digits digitsOfScientific(std::string_view text) {
  Digits decimal;
  const std::size_t e = text.find('e');
  for (const char c : text.substr(0, e)) {
    if (c != '.') decimal.digits += c;
  }
  decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return decimal;
}

bool readsBack(const Digits& decimal, double magnitude) {
  const std::string text = decimal.digits.substr(0, 1) + "." + decimal.digits.substr(1) + "e" +
                           std::to_string(decimal.exponent);
  return std::strtod(text.c_str(), nullptr) == magnitude;
}

// The decimal one unit of its last digit above (step 1) or below (step -1).
Digits stepped(Digits decimal, int step) {
  std::string& d = decimal.digits;
  std::size_t i = d.size();
  if (step > 0) {
    while (i > 0 && d[i - 1] == '9') d[--i] = '0';
    if (i == 0) {
      d.insert(d.begin(), '1');
      ++decimal.exponent;
    } else {
      ++d[i - 1];
    }
  } else {
    while (i > 0 && d[i - 1] == '0') d[--i] = '9';
    --d[i - 1];  // the leading digit is never 0, so the borrow stops within the digits
    if (d.front() == '0' && d.size() > 1) {
      d.erase(d.begin());
      --decimal.exponent;
    }
  }
  return decimal;
}

Digits withoutTrailingZeros(Digits decimal) {
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

// The fewest digits that read back as `magnitude`, the nearest to it among those. printf's
// correctly rounded digits are the nearest of their length; when they fall just outside the
// narrower half of the interval that reads back (below a power of two), the neighbour on the
// other side may still be inside it.
Digits shortestDigits(double magnitude) {
  if (magnitude == 0) return {"0", 0};
  char text[40];
  for (int precision = 1;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
    const Digits nearest = digitsOfScientific(text);
    if (readsBack(nearest, magnitude)) return withoutTrailingZeros(nearest);
    for (const int step : {1, -1}) {
      const Digits neighbour = stepped(nearest, step);
      if (readsBack(neighbour, magnitude)) return withoutTrailingZeros(neighbour);
    }
  }
}

std::string exponentText(int exponent) {
  const std::string digits = std::to_string(std::abs(exponent));
  return std::string(exponent < 0 ? "e-" : "e+") + (digits.size() < 2 ? "0" : "") + digits;
}

std::string scientificForm(const Digits& decimal) {
  std::string text(1, decimal.digits.front());
  if (decimal.digits.size() > 1) text += '.' + decimal.digits.substr(1);
  return text + exponentText(decimal.exponent);
}

// The fixed form of the shortest digits; a whole number whose digits stop before the point is
// written exactly, as the standard's nearest text of that length.
std::string fixedForm(const Digits& decimal, double magnitude) {
  const auto count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent >= count - 1) {
    char text[320];
    std::snprintf(text, sizeof text, "%.0f", magnitude);
    return text;
  }
  if (decimal.exponent >= 0) {
    const auto whole = static_cast<std::size_t>(decimal.exponent + 1);
    return decimal.digits.substr(0, whole) + '.' + decimal.digits.substr(whole);
  }
  return "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') + decimal.digits;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipDigits(const char* p, const char* last) {
  while (p != last && isDigit(*p)) ++p;
  return p;
}

}  // namespace

namespace portable {

std::string shortestText(double v) {
  if (!std::isfinite(v)) return std::string(standardNonFiniteText(v));
  const double magnitude = std::fabs(v);
  const Digits decimal = shortestDigits(magnitude);
  const std::string sign = std::signbit(v) ? "-" : "";
  std::string scientific = scientificForm(decimal);
  std::string fixed = fixedForm(decimal, magnitude);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string shortestScientificText(double v) {
  if (!std::isfinite(v)) return std::string(standardNonFiniteText(v));
  return (std::signbit(v) ? "-" : "") + scientificForm(shortestDigits(std::fabs(v)));
}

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

#if defined(__cpp_lib_to_chars)

std::string shortestScientificText(double v) {
  char text[shortestTextRoom];
  const auto written =
      std::to_chars(std::begin(text), std::end(text), v, std::chars_format::scientific);
  return std::string(text, written.ptr);
}

std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

std::string shortestScientificText(double v) { return portable::shortestScientificText(v); }
std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) {
  return portable::readDecimalReal(first, last, value);
}

#endif

std::size_t writeShortestText(char* out, std::size_t room, double v) {
  // A whole number of fewer than six digits is those digits in either form (fixed wins the tie
  // of 10000 with 1e+04), and an integer's digits cost a fraction of a double's search: the
  // export's columns of positions and constant components are such numbers.
  if (v > -1e5 && v < 1e5 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
    const auto written = std::to_chars(out, out + room, static_cast<int>(v));
    return written.ec == std::errc{} ? static_cast<std::size_t>(written.ptr - out) : 0;
  }
#if defined(__cpp_lib_to_chars)
  const auto written = std::to_chars(out, out + room, v);
  return written.ec == std::errc{} ? static_cast<std::size_t>(written.ptr - out) : 0;
#else
  const std::string text = portable::shortestText(v);
  if (text.size() > room) return 0;
  std::memcpy(out, text.data(), text.size());
  return text.size();
#endif
}
