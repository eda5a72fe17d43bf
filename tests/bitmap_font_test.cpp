// Tests of the 8×16 code page 437 bitmap font: coverage, and box-drawing glyphs that join
// their neighbours.
#include "platform/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

bool blank(int code) {
  for (const std::uint8_t row : cp437Font8x16[code]) {
    if (row != 0) return false;
  }
  return true;
}

bool lit(int code, int x, int y) { return (cp437Font8x16[code][y] >> (7 - x)) & 1; }

// Runs of lit pixels along one edge of a cell: 1 for a single line leaving the cell there,
// 2 for a double line.
int runsAlongColumn(int code, int x) {
  int runs = 0;
  for (int y = 0; y < 16; ++y) runs += lit(code, x, y) && (y == 0 || !lit(code, x, y - 1));
  return runs;
}
int runsAlongRow(int code, int y) {
  int runs = 0;
  for (int x = 0; x < 8; ++x) runs += lit(code, x, y) && (x == 0 || !lit(code, x - 1, y));
  return runs;
}

TEST(BitmapFont, EveryCodeButTheBlanksHasAGlyph) {
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(blank(code), code == 0 || code == 32 || code == 255) << code;
  }
}

TEST(BitmapFont, GlyphsAreTheirOwn) {
  EXPECT_NE(0, std::memcmp(cp437Font8x16[130], cp437Font8x16[int{'e'}], 16));  // é
  EXPECT_NE(0, std::memcmp(cp437Font8x16[241], cp437Font8x16[int{'+'}], 16));  // ±
  for (const std::uint8_t row : cp437Font8x16[219]) EXPECT_EQ(row, 0xFF);      // █
}

TEST(BitmapFont, BoxDrawingLinesLeaveTheCellWhereTheyJoinTheirNeighbours) {
  // Lines of 179..218 leaving the cell upwards, downwards, leftwards and rightwards:
  // 0 none, 1 single, 2 double (│ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐ └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧ ╨ ╤ ╥ ╙ ╘
  // ╒ ╓ ╫ ╪ ┘ ┌).
  const char* arms[40] = {"1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",
                          "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",
                          "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",
                          "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",
                          "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101"};
  for (int code = 179; code <= 218; ++code) {
    const char* expected = arms[code - 179];
    EXPECT_EQ(runsAlongRow(code, 0), expected[0] - '0') << code << " up";
    EXPECT_EQ(runsAlongRow(code, 15), expected[1] - '0') << code << " down";
    EXPECT_EQ(runsAlongColumn(code, 0), expected[2] - '0') << code << " left";
    EXPECT_EQ(runsAlongColumn(code, 7), expected[3] - '0') << code << " right";
  }
}

TEST(BitmapFont, LettersSitInTheCell) {
  EXPECT_FALSE(blank('A'));
  EXPECT_EQ(cp437Font8x16[int{'A'}][0], 0);  // room above the capitals
  EXPECT_EQ(cp437Font8x16[int{'A'}][15], 0);
  bool descends = false;  // g reaches below the baseline of A
  for (int y = 12; y < 16; ++y) descends |= cp437Font8x16[int{'g'}][y] != 0;
  EXPECT_TRUE(descends);
}

}  // namespace
