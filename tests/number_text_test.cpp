// Numbers as text: fixed-point, scientific and whole forms, rounded on the decimal value.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <string>

namespace {

struct FixedCase {
  double x;
  int w;
  int d;
  std::string text;
};

TEST(FixedText, WritesRoundedRightAlignedFigures) {
  const FixedCase cases[] = {
      {40, 5, 2, "40.00"},
      {0, 5, 2, " 0.00"},
      {-50, 5, 2, "-50.00"},  // longer than the field: widened, never cut
      {3.14159, 5, 2, " 3.14"},
      {40, 5, 0, "   40"},
      {2.5, 5, 0, "    3"},
      {-2.5, 5, 0, "   -3"},
      {-0.3, 5, 0, "   -0"},
      {-20, 4, 0, " -20"},
      {123456, 5, 0, "123456"},
      {0.49, 1, 0, "0"},
      // Halves of the decimal value round up although the doubles lie a little below them.
      {0.125, 5, 2, " 0.13"},
      {0.145, 5, 2, " 0.15"},
      {2.675, 4, 2, "2.68"},
      {-0.125, 5, 2, "-0.13"},
      {9.995, 5, 2, "10.00"},
      {0.5, 1, 0, "1"},
      {0.000001, 4, 2, "0.00"},
      {-1e-300, 5, 2, "-0.00"},
      {-0.0, 5, 2, " 0.00"},  // a negative zero is no negative value
      {2147483647.5, 0, 0, "2147483648"},
      // At most 11 significant digits; the rest of the whole part is written as zeros.
      {99999999999.5, 0, 0, "100000000000"},
      {123456789012345.0, 0, 1, "123456789010000.0"},
      {0.123456789012345, 0, 14, "0.12345678901000"},
      {1.5, 0, -1, "2"},
      {std::numeric_limits<double>::infinity(), 5, 2, "  Inf"},
      {-std::numeric_limits<double>::infinity(), 5, 2, " -Inf"},
      {std::nan(""), 5, 2, "  NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixedText(c.x, c.w, c.d), c.text) << c.x << " w=" << c.w << " d=" << c.d;
  }
}

TEST(FixedText, HugeValuesKeepEveryWholeDigit) {
  EXPECT_EQ(fixedText(1e300, 5, 2), "1" + std::string(300, '0') + ".00");
  EXPECT_EQ(fixedText(-1.7976931348623157e308, 0, 0), "-17976931349" + std::string(298, '0'));
}

// Numbers without decimals take a shortcut through the binary rounding; it must write exactly
// what the decimal rounding writes.
void expectShortcutMatchesDecimalDigits(double x) {
  for (const int d : {0, -1}) {
    ASSERT_EQ(fixedText(x, 5, d), fixedTextByDecimalDigits(x, 5, d))
        << std::setprecision(17) << x << " d=" << d;
  }
}

TEST(FixedText, WholeNumberShortcutWritesWhatTheDecimalRoundingWrites) {
  // clang-format off
  const double tricky[] = {
      0, -0.0, 0.5, -0.5, 2.5, -2.5, 0.3, -0.3, 0.7, -0.7, 1e-300, -1e-300,
      0.49999999999999994, 0.5000000000000001, -0.49999999999999994,
      0.499989, 0.500011, 0.4999951, 0.5000049,    // just outside and inside the margin
      12345.499989, 12345.500011, -12345.499989,
      999999.49998, 999999.5, 999999.50002, 999999.99999999, -999999.99999999,
      1e6, 1e6 + 0.4, 1e6 - 0.4, 123456.4999949, 123456.4999951, 0.145, 2.675,
      1234567.4999, 1234567.5001, 98765432.499, 9876543210.49, 9876543210.51, 99999999999.4,
      99999999999.0, -99999999999.0, 1e11, 1e11 + 1, 4503599627370496.0, 1e300,
      0.1 * 3, 1.0 / 3, 2.0 / 3, 32767 * 0.4, -32767 * 0.4,
  };
  // clang-format on
  for (const double x : tricky) expectShortcutMatchesDecimalDigits(x);

  for (int i = -32767; i <= 32767; ++i) expectShortcutMatchesDecimalDigits(i * 0.4);

  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> anywhere(-1.2e6, 1.2e6);
  std::uniform_int_distribution<int> whole(-1000000, 1000000);
  std::uniform_real_distribution<double> nearHalf(-2e-5, 2e-5);
  std::uniform_real_distribution<double> digitCount(0, 11);
  std::uniform_real_distribution<double> relativeNearHalf(-3e-10, 3e-10);
  std::uniform_int_distribution<int> exponent(-12, 12);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  for (int n = 0; n < 100000; ++n) {
    expectShortcutMatchesDecimalDigits(anywhere(random));
    expectShortcutMatchesDecimalDigits(whole(random) + 0.5 + nearHalf(random));
    const double large = std::floor(std::pow(10.0, digitCount(random)));
    expectShortcutMatchesDecimalDigits(-large - 0.5 - relativeNearHalf(random) * large);
    expectShortcutMatchesDecimalDigits(mantissa(random) * std::pow(10.0, exponent(random)));
  }
}

// The report's call that never throws writes what fixedText writes without decimals, in every
// field up to and past one 8-byte store, and leaves to it the numbers the binary rounding
// cannot write.
TEST(FixedText, WholeNumberTextWritesWhatFixedTextWrites) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  // clang-format off
  const double written[] = {0, -0.0, 0.3, -0.3, 0.7, -0.7, 9, 9.4, 10, -9.6, 12.4, -12.6, 99, 100,
                            999.6, 9999, 10000, 10001, -10000, 32767, -32767, 32767 * 0.4,
                            -32767 * 0.4, 99999, 100000, 999999, -1000000, 1234567, -1234567,
                            9999999, -9999999, 9999999.4, -9999999.4, 9999999.6, 1e7, -1e7,
                            12345678, 99999999, -99999999, 123456789.4, 99999999999.0,
                            -99999999999.0, 0.4999, 1e-300, -1e-300};
  const double left[] = {2.5, -2.5, 12345.5, 0.49999999999999994, 0.5000000000000001, 9999999.5,
                         1e11, -1e11, 1e300, nan, inf, -inf};
  // clang-format on
  char quick[400];
  for (const int w : {0, 1, 2, 4, 5, 7, 8, 9, 20}) {
    for (const double x : written) {
      const std::size_t length = writeWholeNumberText(quick, sizeof quick, x, w);
      ASSERT_NE(length, needsDecimalDigits) << x;
      EXPECT_EQ(std::string(quick, length), fixedText(x, w, 0)) << x << " w=" << w;
    }
    for (const double x : left) {
      EXPECT_EQ(writeWholeNumberText(quick, sizeof quick, x, w), needsDecimalDigits) << x;
    }
  }
  EXPECT_EQ(writeWholeNumberText(quick, 4, 12345, 5), 0u);

  std::mt19937_64 random(20261223);
  std::uniform_int_distribution<int> digits(0, 10);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> width(0, 12);
  for (int n = 0; n < 200000; ++n) {
    const double scale = std::pow(10.0, digits(random));
    const double x = n % 2 == 0 ? std::round(unit(random) * scale) : unit(random) * scale;
    const int w = width(random);
    const std::size_t length = writeWholeNumberText(quick, sizeof quick, x, w);
    if (length == needsDecimalDigits) continue;  // within 1e-10 of a half: the decimal digits'
    ASSERT_EQ(std::string(quick, length), fixedText(x, w, 0)) << x << " w=" << w;
  }
}

// The one writer of whole numbers: in one store up to 8 characters, in pieces of 8 digits past
// them, and in any room that holds the text.
TEST(WholeNumber, WritesTheDigitsTheSignAndTheBlanksInAnyRoomThatHoldsThem) {
  struct Case {
    bool negative;
    std::uint64_t magnitude;
    int w;
    std::string text;
  };
  // clang-format off
  const Case cases[] = {
      {false, 0, 0, "0"},
      {true, 0, 5, "   -0"},
      {false, 7, -3, "7"},
      {false, 42, 8, "      42"},
      {false, 99999999, 0, "99999999"},        // the most digits of one store
      {true, 9999999, 8, "-9999999"},          // the most with a sign
      {true, 99999999, 0, "-99999999"},        // one character past it
      {false, 100000000, 0, "100000000"},
      {true, 100000001, 12, "  -100000001"},   // zeros inside a piece of 8
      {false, 12345, 9, "    12345"},          // a field wider than one store
      {false, 10000000000000000, 25, "        10000000000000000"},
      {true, 1234567890123456789, 0, "-1234567890123456789"},
      {false, std::numeric_limits<std::uint64_t>::max(), 0, "18446744073709551615"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const std::size_t room :
         {c.text.size(), std::max<std::size_t>(c.text.size(), 8), std::size_t{64}}) {
      char out[64];
      const std::size_t length = writeWholeNumber(out, room, c.negative, c.magnitude, c.w);
      EXPECT_EQ(std::string(out, length), c.text) << "room " << room;
    }
    char out[64];
    EXPECT_EQ(writeWholeNumber(out, c.text.size() - 1, c.negative, c.magnitude, c.w), 0u);
  }
}

// A real that is no number, as the program's texts show it and as the standard library spells it.
TEST(NonFiniteText, SpellsNotANumberAndTheInfinitiesBothWays) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    double x;
    const char* program;
    const char* standard;
  } cases[] = {
      {std::nan(""), "NaN", "nan"},
      {-std::nan(""), "NaN", "-nan"},
      {inf, "Inf", "inf"},
      {-inf, "-Inf", "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nonFiniteText(c.x), c.program);
    EXPECT_EQ(standardNonFiniteText(c.x), c.standard);
  }
}

TEST(ScientificText, WritesOneDigitThePointAndTheExponent) {
  const struct {
    double x;
    int w;
    std::string text;
  } cases[] = {
      {50, 6, " 5.0E+01"},
      {-50, 6, "-5.0E+01"},
      {12.5, 6, " 1.3E+01"},
      {9.96, 6, " 1.0E+01"},  // the carry moves into the exponent
      {0, 6, " 0.0E+00"},
      {-0.0, 6, " 0.0E+00"},
      {0.00123, 6, " 1.2E-03"},
      {1, 0, " 1.0E+00"},
      {3.14159, 10, " 3.142E+00"},
      {-0.145, 8, "-1.5E-01"},
      {1.0 / 3, 20, "    3.3333333333E-01"},  // never more than 11 digits: widened by blanks
      {1e300, 6, " 1.0E+300"},
      {-2.5e-300, 6, "-2.5E-300"},
      {std::numeric_limits<double>::infinity(), 8, "     Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(scientificText(c.x, c.w), c.text) << c.x << " w=" << c.w;
}

TEST(IntegerText, WritesPlainDecimal) {
  EXPECT_EQ(integerText(30), "30");
  EXPECT_EQ(integerText(-5), "-5");
  EXPECT_EQ(integerText(0), "0");
  EXPECT_EQ(integerText(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(Rounded, HalvesGoAwayFromZeroAndNothingWraps) {
  EXPECT_EQ(rounded(2.5), 3.0);
  EXPECT_EQ(rounded(-2.5), -3.0);
  EXPECT_EQ(rounded(0.49), 0.0);
  EXPECT_EQ(rounded(0.5), 1.0);
  EXPECT_EQ(rounded(3e10), 3e10);  // beyond a 32-bit integer, kept as it is
  EXPECT_EQ(rounded(-1e300), -1e300);
  EXPECT_TRUE(std::isnan(rounded(std::nan(""))));
}

}  // namespace
