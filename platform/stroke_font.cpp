// Layout of a text in a stroked font: the glyphs' polylines scaled to the text size and
// rounded to whole pixels, as the graphics device and a vector export both draw them.
#include "platform/stroke_font.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include "platform/stroke_font_tables.h"

namespace {

// Size 4 is the font's own size and size 1 three fifths of it; the other sizes lie on the
// same straight line: (2 × size + 7) / 15, so size 10 is 1.8 times the font's own size.
std::int64_t sizeNumerator(int size) { return 2 * std::clamp(size, 1, 10) + 7; }
constexpr std::int64_t sizeDenominator = 15 * strokeSubpixels;

// A glyph coordinate (1/64 pixel at size 4) in whole pixels at `size`, halves away from zero.
int scaledPixels(std::int64_t subpixels, int size) {
  const std::int64_t scaled = subpixels * sizeNumerator(size);
  const std::int64_t rounded = (std::abs(scaled) * 2 + sizeDenominator) / (2 * sizeDenominator);
  return static_cast<int>(scaled < 0 ? -rounded : rounded);
}

const StrokeGlyphData& glyphOf(const StrokeFont& font, char code) {
  return font.glyphs[static_cast<unsigned char>(code)];
}

// The strokes of one glyph whose cell starts at `penX`: each polyline becomes its segments;
// a polyline that rounds to one pixel still leaves a dot.
void appendGlyph(const StrokeGlyphData& glyph, std::int64_t penX, int size,
                 std::vector<TextSegment>& segments) {
  bool penDown = false;
  bool strokeDrawn = false;
  int lastX = 0, lastY = 0;
  for (std::uint16_t i = 0; i <= glyph.pointCount; ++i) {
    const bool lift = i == glyph.pointCount || glyph.points[i].x == strokePenUp;
    if (lift) {
      if (penDown && !strokeDrawn) segments.push_back({lastX, lastY, lastX, lastY});
      penDown = false;
      continue;
    }
    const int x = scaledPixels(penX + glyph.points[i].x, size);
    const int y = scaledPixels(glyph.points[i].y, size);
    if (!penDown) {
      penDown = true;
      strokeDrawn = false;
    } else if (x != lastX || y != lastY) {
      segments.push_back({lastX, lastY, x, y});
      strokeDrawn = true;
    }
    lastX = x;
    lastY = y;
  }
}

std::int64_t totalAdvance(const StrokeFont& font, std::string_view cp437) {
  std::int64_t advance = 0;
  for (const char code : cp437) advance += glyphOf(font, code).advance;
  return advance;
}

}  // namespace

std::vector<TextSegment> strokeTextSegments(const StrokeFont& font, int size,
                                            std::string_view cp437) {
  // A glyph's point gives at most one segment: one allocation for the whole text.
  std::size_t pointCount = 0;
  for (const char code : cp437) pointCount += glyphOf(font, code).pointCount;
  std::vector<TextSegment> segments;
  segments.reserve(pointCount);
  std::int64_t penX = 0;
  for (const char code : cp437) {
    const StrokeGlyphData& glyph = glyphOf(font, code);
    appendGlyph(glyph, penX, size, segments);
    penX += glyph.advance;
  }
  return segments;
}

int strokeTextWidth(const StrokeFont& font, int size, std::string_view cp437) {
  return scaledPixels(totalAdvance(font, cp437), size);
}

// The cell reaches down to the lowest point of any glyph: the box-drawing glyphs span it.
namespace {

// The lowest point drawn by any glyph of the font.
std::int64_t lowestGlyphPoint(const StrokeFont& font) {
  std::int64_t bottom = 0;
  for (int code = 0; code < 256; ++code) {
    const StrokeGlyphData& glyph = font.glyphs[code];
    for (std::uint16_t i = 0; i < glyph.pointCount; ++i) {
      if (glyph.points[i].x != strokePenUp)
        bottom = std::max<std::int64_t>(bottom, glyph.points[i].y);
    }
  }
  return bottom;
}

}  // namespace

int strokeTextHeight(const StrokeFont& font, int size) {
  // Every text drawn asks for it: the program's fonts are scanned once.
  static const StrokeFont* const fonts[] = {&sansSerifFont, &simplexFont, &boldFont};
  static const std::int64_t bottoms[] = {lowestGlyphPoint(sansSerifFont),
                                         lowestGlyphPoint(simplexFont), lowestGlyphPoint(boldFont)};
  for (std::size_t i = 0; i < std::size(fonts); ++i) {
    if (fonts[i] == &font) return scaledPixels(bottoms[i], size);
  }
  return scaledPixels(lowestGlyphPoint(font), size);
}

const StrokeFont* strokeFontByNumber(int number) {
  for (const StrokeFont* font : {&sansSerifFont, &simplexFont, &boldFont}) {
    if (font->number == number) return font;
  }
  return nullptr;
}
