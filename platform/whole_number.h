// Whole numbers in decimal, right-aligned in a field: the one writer of them, behind the fixed
// texts without decimals, integerText and the report's rows. Inline, since the report writes
// five in each of its 65,535 rows: a text of at most 8 characters is built in one 64-bit word.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wholeNumber {

// n < 10^8 as its 8 digits with leading zeros, the leftmost in the lowest byte. Two halves of 4
// digits, then 2 pairs in each, then a digit a byte: each step divides every lane at once by a
// multiplication, exact for the values a lane holds.
[[gnu::always_inline]] inline std::uint64_t eightDigits(std::uint32_t n) {
  std::uint64_t lanes = (n / 10'000) | (std::uint64_t{n % 10'000} << 32);
  const std::uint64_t hundreds = ((lanes * 10'486) >> 20) & 0x0000'007F'0000'007F;
  lanes = hundreds | ((lanes - hundreds * 100) << 16);
  const std::uint64_t tens = ((lanes * 103) >> 10) & 0x000F'000F'000F'000F;
  lanes = tens | ((lanes - tens * 10) << 8);
  return lanes + 0x3030'3030'3030'3030;
}

// How many digits n < 10^8 has, by branches rather than from the digits: a predicted count lets
// what follows the number be placed before its digits are known.
[[gnu::always_inline]] inline int shortDigitCount(std::uint32_t n) {
  if (n < 10'000) return n < 10 ? 1 : n < 100 ? 2 : n < 1'000 ? 3 : 4;
  return n < 100'000 ? 5 : n < 1'000'000 ? 6 : n < 10'000'000 ? 7 : 8;
}

// A word of characters, the first in the lowest byte, as the bytes to store.
[[gnu::always_inline]] inline std::uint64_t inMemoryOrder(std::uint64_t text) {
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(text);
  return text;
}

// The numbers of more than 8 digits, the fields wider than 8 and a room under 8: out of line,
// so that the usual number stays a few dozen instructions where it is written.
std::size_t writeWide(char* out, std::size_t room, bool negative, std::uint64_t magnitude,
                      int w) noexcept;

}  // namespace wholeNumber

// `magnitude` in decimal after "-" when `negative`, right-aligned in w characters, written at
// `out`, which has room for `room` characters: its length, or 0 when it needs more room. A text
// of at most 8 characters goes in as one 8-byte store when the room holds 8 bytes; the bytes
// past the length are then scratch.
[[gnu::always_inline]] inline std::size_t writeWholeNumber(char* out, std::size_t room,
                                                           bool negative, std::uint64_t magnitude,
                                                           int w) noexcept {
  if (magnitude >= 100'000'000 || w > 8 || room < 8) {
    return wholeNumber::writeWide(out, room, negative, magnitude, w);
  }
  const auto n = static_cast<std::uint32_t>(magnitude);
  const int digits = wholeNumber::shortDigitCount(n);
  const int length = std::max(w, digits + (negative ? 1 : 0));
  if (length > 8) return wholeNumber::writeWide(out, room, negative, magnitude, w);
  // The leading zeros become blanks, the last of them the sign.
  const int leadingZeros = 8 - digits;
  const std::uint64_t blanks = (std::uint64_t{1} << (8 * leadingZeros)) - 1;
  std::uint64_t text = (wholeNumber::eightDigits(n) & ~blanks) | (0x2020'2020'2020'2020 & blanks);
  if (negative) text ^= std::uint64_t{' ' ^ '-'} << (8 * (leadingZeros - 1));
  text = wholeNumber::inMemoryOrder(text >> (8 * (8 - length)));
  std::memcpy(out, &text, sizeof text);
  return static_cast<std::size_t>(length);
}
