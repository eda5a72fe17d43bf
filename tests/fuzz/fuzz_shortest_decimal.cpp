// Fuzzes the conversions of doubles to and from decimal text against the standard library's
// std::to_chars and std::from_chars: the ones the program calls (writeShortestText,
// shortestScientificText, readDecimalReal) and the portable reader the web build gets.
//
// Input: 8 bytes, the bits of a double (its texts are written both ways and read back to the
// same bits), then a text read both ways: the same outcome, the same end, the same value.
// Texts that the standard reader takes as "inf" or "nan" are left out: the program's reader is
// for decimal numbers alone.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/shortest_decimal.h"

namespace {

void require(bool holds, const char* what, std::string_view about) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_shortest_decimal: %s: '%.*s'\n", what, static_cast<int>(about.size()),
               about.data());
  std::abort();
}

std::string standardText(double v, std::chars_format format) {
  char text[400];
  return std::string(text, std::to_chars(std::begin(text), std::end(text), v, format).ptr);
}

std::string standardText(double v) {
  char text[400];
  return std::string(text, std::to_chars(std::begin(text), std::end(text), v).ptr);
}

// writeShortestText writes the standard text in its room and in just its length, and nothing
// into one character less.
void checkWritten(double v, const std::string& expected) {
  char text[shortestTextRoom];
  const std::size_t length = writeShortestText(text, sizeof text, v);
  require(std::string_view(text, length) == expected, "writeShortestText", expected);
  require(writeShortestText(text, expected.size(), v) == expected.size(),
          "writeShortestText in just the room", expected);
  require(writeShortestText(text, expected.size() - 1, v) == 0,
          "writeShortestText in too little room", expected);
}

using Reader = std::from_chars_result (*)(const char*, const char*, double&);

// Both readers of decimals take `text` as std::from_chars does.
void checkReading(std::string_view text) {
  double standard = 42;
  const auto expected = std::from_chars(text.data(), text.data() + text.size(), standard);
  for (const Reader read : {Reader{readDecimalReal}, Reader{portable::readDecimalReal}}) {
    double ours = 42;
    const auto got = read(text.data(), text.data() + text.size(), ours);
    require(got.ec == expected.ec, "the outcome of a reading", text);
    require(got.ptr == expected.ptr, "the end of a reading", text);
    require(bitsOf(ours) == bitsOf(standard), "the value read", text);
  }
}

bool readAsInfinityOrNan(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && std::strchr("iInN", text.front()) != nullptr;
}

void checkDouble(double v) {
  const std::string text = standardText(v);
  const std::string scientific = standardText(v, std::chars_format::scientific);
  require(shortestScientificText(v) == scientific, "shortestScientificText", scientific);
  checkWritten(v, text);
  if (readAsInfinityOrNan(text)) return;
  checkReading(text);
  checkReading(scientific);
  double back = 0;
  readDecimalReal(text.data(), text.data() + text.size(), back);
  require(bitsOf(back) == bitsOf(v), "the text read back", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double v = 0;
  std::memcpy(&v, data, sizeof v);
  checkDouble(v);
  const std::string_view text(reinterpret_cast<const char*>(data) + sizeof v, size - sizeof v);
  if (!readAsInfinityOrNan(text)) checkReading(text);
  return 0;
}
