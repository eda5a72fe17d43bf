// The three stroked fonts (sans-serif 3, simplex 6, bold 10): glyph data compiled into the
// program and the layout of a text as line segments.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct StrokeGlyphData;  // defined by the generated font tables

struct StrokeFont {
  const char* name;               // "Sans", "Simp", "Bold"
  int number;                     // the font number settextstyle selects it by
  const StrokeGlyphData* glyphs;  // codes 0..255, see stroke_font_tables.h
};
extern const StrokeFont sansSerifFont;  // 3
extern const StrokeFont simplexFont;    // 6
extern const StrokeFont boldFont;       // 10

// One stroke of a laid-out text, in whole pixels relative to the text's top-left corner.
struct TextSegment {
  int x1, y1, x2, y2;
  bool operator==(const TextSegment&) const = default;
};
// The strokes of a code page 437 text in `font` at `size` (1..10; size 4 is the font's own size,
// size 1 three fifths of it), horizontal, top-left justified.
std::vector<TextSegment> strokeTextSegments(const StrokeFont& font, int size,
                                            std::string_view cp437);
// Width and height in pixels of that text's box.
int strokeTextWidth(const StrokeFont& font, int size, std::string_view cp437);
int strokeTextHeight(const StrokeFont& font, int size);
// The font with that number, or nullptr.
const StrokeFont* strokeFontByNumber(int number);
