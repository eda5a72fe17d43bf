// The row deflate against zlib's own inflate, which also checks the stream's Adler-32.
#include "platform/row_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string deflated(const Bytes& bytes, std::size_t stride) {
  std::vector<std::uint8_t> room(rowDeflateBound(bytes.size()));
  const std::size_t length = writeRowDeflate(bytes.data(), bytes.size(), stride, room.data());
  EXPECT_LE(length, room.size());
  return std::string(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(length));
}

// Inflates a whole zlib stream of `size` bytes; empty when zlib refuses it.
Bytes inflated(const std::string& stream, std::size_t size) {
  Bytes back(size + 1);  // one byte more: a stream that inflates too long is caught
  uLongf length = static_cast<uLongf>(back.size());
  if (uncompress(back.data(), &length, reinterpret_cast<const Bytef*>(stream.data()),
                 static_cast<uLong>(stream.size())) != Z_OK) {
    return {};
  }
  back.resize(length);
  return back;
}

Bytes made(std::size_t size, const std::function<std::uint8_t(std::size_t)>& byteAt) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = byteAt(i);
  return bytes;
}

Bytes randomBytes(std::size_t size, unsigned seed, int values) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, values - 1);
  return made(size, [&](std::size_t) { return static_cast<std::uint8_t>(byte(random)); });
}

// A 640-pixel screen's rows (a filter byte, then 320 bytes): one colour with a diagonal line,
// a vertical line and a band of text-like noise.
Bytes screenRows() {
  constexpr std::size_t stride = 321;
  Bytes rows(stride * 480, 0);
  std::mt19937 random(7);
  for (std::size_t y = 0; y < 480; ++y) {
    std::uint8_t* row = &rows[y * stride];
    row[1 + (y * 2 / 3) % 320] = 0x40;
    row[1 + 160] = 0x44;
    if (y >= 10 && y < 26) {
      for (std::size_t x = 8; x < 200; ++x) row[1 + x] = static_cast<std::uint8_t>(random() & 0x22);
    }
  }
  return rows;
}

struct Case {
  const char* name;
  Bytes bytes;
  std::size_t stride;
};

TEST(RowDeflate, InflatesBackToTheSameBytes) {
  const Case cases[] = {
      {"one byte", {9}, 1},
      {"shorter than a match", {5, 5}, 1},
      {"a run just a match long", {1, 1, 1, 1}, 2},
      {"a run of many longest matches", Bytes(258 * 5 + 7, 0x11), 321},
      {"every byte a literal", made(1000, [](std::size_t i) { return i % 2 ? 0x0F : 0xF0; }), 1000},
      {"rows that repeat", made(321 * 40, [](std::size_t i) { return (i % 321) * 7 % 256; }), 321},
      {"rows longer than a longest match",
       made(700 * 6, [](std::size_t i) { return (i % 700) % 256; }), 700},
      {"rows beyond deflate's window",
       made(40000 * 3, [](std::size_t i) { return (i % 40000) % 251; }), 40000},
      {"noise of four values", randomBytes(100'003, 1, 4), 321},
      {"noise of every value", randomBytes(65'537, 2, 256), 321},
      {"a screen", screenRows(), 321},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inflated(deflated(c.bytes, c.stride), c.bytes.size()), c.bytes) << c.name;
  }
}

// What the encoder is for: a screen's background and repeated rows cost a few bits each.
TEST(RowDeflate, ScreensCompressWell) {
  constexpr std::size_t stride = 321;
  EXPECT_LT(deflated(Bytes(stride * 480, 0), stride).size(), 1200u);
  const Bytes rows = screenRows();
  EXPECT_LT(deflated(rows, stride).size(), rows.size() / 10);
}

}  // namespace
