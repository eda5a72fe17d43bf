// The forms of number the console's reads accept, from one typed run of characters.
#include "platform/console_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/shortest_decimal.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && isDigit(text[i])) ++i;
  return i;
}

std::size_t skipSign(std::string_view text, std::size_t i) {
  return i < text.size() && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
}

// The text without a leading '+', which the number readers do not take.
std::string_view withoutPlus(std::string_view text) {
  return !text.empty() && text.front() == '+' ? text.substr(1) : text;
}

// The power of ten of the leading non-zero digit of a mantissa such as "0.0012" (-3) or
// "120" (2), plus `exponent`: tells a value too large for a real from one too small.
long long leadingPower(std::string_view mantissa, long long exponent) {
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  const auto power = first < point ? static_cast<long long>(point - first) - 1
                                   : static_cast<long long>(point) - static_cast<long long>(first);
  return power + exponent;
}

}  // namespace

std::optional<double> realFromText(std::string_view text) {
  const std::size_t mantissaStart = skipSign(text, 0);
  std::size_t i = skipDigits(text, mantissaStart);
  std::size_t digits = i - mantissaStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction = i + 1;
    i = skipDigits(text, fraction);
    digits += i - fraction;
  }
  if (digits == 0) return std::nullopt;
  const std::string_view mantissa = text.substr(mantissaStart, i - mantissaStart);
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    const std::size_t exponentStart = i + 1;
    const std::size_t exponentDigits = skipSign(text, exponentStart);
    i = skipDigits(text, exponentDigits);
    if (i == exponentDigits) return std::nullopt;
    const std::string_view exponentText =
        withoutPlus(text.substr(exponentStart, i - exponentStart));
    const auto parsed =
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (parsed.ec == std::errc::result_out_of_range) {
      exponent = exponentText.front() == '-' ? std::numeric_limits<int>::min()
                                             : std::numeric_limits<int>::max();
    }
  }
  if (i != text.size()) return std::nullopt;
  const std::string_view number = withoutPlus(text);
  double value = 0;
  const auto parsed = readDecimalReal(number.data(), number.data() + number.size(), value);
  if (parsed.ec == std::errc::result_out_of_range) {
    if (leadingPower(mantissa, exponent) > 0) return std::nullopt;
    return text.front() == '-' ? -0.0 : 0.0;
  }
  if (parsed.ec != std::errc{} || parsed.ptr != number.data() + number.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int16_t> integerFromText(std::string_view text) {
  const std::size_t digitsStart = skipSign(text, 0);
  if (digitsStart == text.size() || skipDigits(text, digitsStart) != text.size()) {
    return std::nullopt;
  }
  const std::string_view number = withoutPlus(text);
  long long value = 0;
  const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
  if (parsed.ec != std::errc{} || value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}
