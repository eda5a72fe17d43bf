// The wide whole numbers: more than 8 digits or characters, eight digits at a time.
#include "platform/whole_number.h"

namespace {

constexpr std::uint64_t hundredMillion = 100'000'000;

int digitCount(std::uint64_t n) {
  int count = 0;
  for (; n >= hundredMillion; n /= hundredMillion) count += 8;
  return count + wholeNumber::shortDigitCount(static_cast<std::uint32_t>(n));
}

// The last `count` of the 8 digits of n < 10^8, written at `out`.
void writeLastDigits(char* out, std::uint32_t n, int count) {
  const std::uint64_t text =
      wholeNumber::inMemoryOrder(wholeNumber::eightDigits(n) >> (8 * (8 - count)));
  char bytes[sizeof text];
  std::memcpy(bytes, &text, sizeof text);
  std::memcpy(out, bytes, static_cast<std::size_t>(count));
}

}  // namespace

std::size_t wholeNumber::writeWide(char* out, std::size_t room, bool negative,
                                   std::uint64_t magnitude, int w) noexcept {
  const auto used = static_cast<std::size_t>(digitCount(magnitude) + (negative ? 1 : 0));
  const std::size_t length = std::max(used, static_cast<std::size_t>(std::max(w, 0)));
  if (length > room) return 0;
  const std::size_t padding = length - used;
  std::memset(out, ' ', padding);
  if (negative) out[padding] = '-';
  char* end = out + length;
  for (; magnitude >= hundredMillion; magnitude /= hundredMillion) {
    end -= 8;
    writeLastDigits(end, static_cast<std::uint32_t>(magnitude % hundredMillion), 8);
  }
  const auto leading = static_cast<std::uint32_t>(magnitude);
  const int count = shortDigitCount(leading);
  writeLastDigits(end - count, leading, count);
  return length;
}
