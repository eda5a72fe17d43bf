// The conversions of doubles, the same in the program and the web page ({fmt}'s shortest digits
// laid out as std::to_chars does; the portable reader), write and read exactly what the standard
// library's do, on the numbers of the program's own tables and on a few thousand random ones;
// tests/fuzz/fuzz_shortest_decimal.cpp goes on with as many as it is given time for.
#include "platform/shortest_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

std::string standardText(double v) {
  char text[400];
  return std::string(text, std::to_chars(std::begin(text), std::end(text), v).ptr);
}

std::string standardScientific(double v) {
  char text[400];
  const auto written =
      std::to_chars(std::begin(text), std::end(text), v, std::chars_format::scientific);
  return std::string(text, written.ptr);
}

std::string shortestText(double v) {
  char text[shortestTextRoom];
  return std::string(text, writeShortestText(text, sizeof text, v));
}

void expectSameTexts(double v) {
  ASSERT_EQ(shortestText(v), standardText(v)) << std::setprecision(17) << v;
  ASSERT_EQ(shortestScientificText(v), standardScientific(v)) << std::setprecision(17) << v;
}

// writeShortestText writes the standard text, in shortestTextRoom and in just its length, and
// writes nothing into one character less.
void expectSameWritten(double v) {
  const std::string expected = standardText(v);
  char text[shortestTextRoom];
  const std::size_t length = writeShortestText(text, sizeof text, v);
  ASSERT_EQ(std::string(text, length), expected) << std::setprecision(17) << v;
  ASSERT_EQ(writeShortestText(text, expected.size(), v), expected.size()) << expected;
  ASSERT_EQ(writeShortestText(text, expected.size() - 1, v), 0u) << expected;
}

// Reads `text` both ways: the same outcome, the same end, the same value.
void expectSameReading(std::string_view text) {
  double standard = 42;
  double ours = 42;
  const auto expected = std::from_chars(text.data(), text.data() + text.size(), standard);
  const auto got = portable::readDecimalReal(text.data(), text.data() + text.size(), ours);
  ASSERT_EQ(got.ec, expected.ec) << text;
  ASSERT_EQ(got.ptr, expected.ptr) << text;
  ASSERT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(standard)) << text;
}

constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(ShortestDecimal, WritesTheStandardTextsOfTheProgramsNumbers) {
  // The numbers of the fixed and scientific tables, the report's example and the limits.
  // clang-format off
  const double numbers[] = {
      40, 0, -50, 3.14159, 2.5, -2.5, -0.3, -20, 123456, 0.49, 0.125, 0.145, 2.675, -0.125,
      9.995, 0.5, 0.000001, -1e-300, -0.0, 2147483647.5, 99999999999.5, 123456789012345.0,
      0.123456789012345, 1.5, 1e300, -1.7976931348623157e308, 12.5, 9.96, 0.00123, 1.0 / 3,
      -2.5e-300, 0.49999999999999994, 0.5000000000000001, 12345.499989, 999999.99999999,
      30, 64.03124237432849, 2000, 1e21, 1e22, 1e23, 123456789012345683968.0, 1.5e-7, 1e-4,
      0.001, 9007199254740993.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
      std::ldexp(1.0, -1074), std::ldexp(1.0, 1023), std::ldexp(1.0, 54), 0.1, 0.2, 0.3,
      infinity, -infinity, std::nan(""), -std::nan(""),
  };
  // clang-format on
  for (const double v : numbers) expectSameTexts(v);
}

TEST(ShortestDecimal, WritesTheStandardTextsOfRandomDoubles) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_int_distribution<int> binaryExponent(-1074, 1023);
  std::uniform_int_distribution<long long> whole(-1000000, 1000000);
  for (int i = 0; i < 1000; ++i) {
    // Any bit pattern, powers of two (whose interval below is half the one above), and the
    // short decimals the program mostly sees.
    const double any = std::bit_cast<double>(random());
    expectSameTexts(any);
    expectSameTexts(std::ldexp(1.0, binaryExponent(random)));
    expectSameTexts(static_cast<double>(whole(random)) / 100);
    expectSameTexts(static_cast<double>(whole(random)) * std::pow(10.0, exponent(random)));
  }
}

// Its shortcut for whole numbers under 10^5 included: every one of them, its edges, −0, and
// the longest texts there are.
TEST(ShortestDecimal, WritesTheStandardTextsInPlace) {
  for (int i = -100001; i <= 100001; ++i) expectSameWritten(i);
  for (const double v : {-0.0,
                         0.0,
                         99999.5,
                         -99999.5,
                         1e5,
                         -1e5,
                         0.5,
                         -0.5,
                         1e-300,
                         123456.0,
                         200000.0,
                         1e15,
                         1e22,
                         2.5,
                         13106.834333278193,
                         -2.2250738585072014e-308,
                         -1.7976931348623157e308,
                         -5e-324,
                         infinity,
                         -infinity,
                         std::nan(""),
                         -std::nan("")}) {
    expectSameWritten(v);
  }
  std::mt19937_64 random(20261223);
  for (int i = 0; i < 50000; ++i) expectSameWritten(std::bit_cast<double>(random()));
}

TEST(ShortestDecimal, ReadsDecimalsAsTheStandardReaderDoes) {
  // The typed forms the console accepts and refuses, and the edges of the doubles.
  const char* const texts[] = {
      "5.",
      ".5",
      "-1.5E+2",
      "3",
      "2e-3",
      "-0",
      "1e-999",
      "000.1250",
      "1E308",
      "-.5e1",
      "40",
      "-50",
      "30",
      "1e",
      "1e999",
      "1e+",
      "e5",
      ".",
      "-",
      "",
      "1.5x",
      "1.2.3",
      "--5",
      "99999999999999999999999",
      "1e-310",
      "2.4703282292062328e-324",
      "2.4703282292062327e-324",
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "0e999999",
      "0.000000000000000000000000000000000001e-400",
      "-1e400",
      "123456789012345678901234567890",
      "0.1000000000000000055511151231257827",
      "9007199254740993",
      "4.9406564584124654e-324",
  };
  for (const char* text : texts) expectSameReading(text);
}

TEST(ShortestDecimal, ReadsBackEveryTextItWritesAndRandomDigits) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 25);
  std::uniform_int_distribution<int> exponent(-340, 320);
  for (int i = 0; i < 2000; ++i) {
    const double any = std::bit_cast<double>(random());
    if (std::isfinite(any)) expectSameReading(shortestText(any));
    std::string digits;
    for (int n = length(random); n > 0; --n) digits += static_cast<char>('0' + digit(random));
    expectSameReading(digits.substr(0, 1) + "." + digits.substr(1) + "e" +
                      std::to_string(exponent(random)));
  }
}

TEST(ShortestDecimal, BitsTellZerosApartAndKeepNaNsEqual) {
  EXPECT_NE(bitsOf(0.0), bitsOf(-0.0));
  EXPECT_EQ(bitsOf(std::nan("")), bitsOf(std::nan("")));
  EXPECT_EQ(bitsOf(1.5), std::bit_cast<std::uint64_t>(1.5));
}

}  // namespace
