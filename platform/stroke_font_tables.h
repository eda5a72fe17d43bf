// The form of the generated stroked-font tables (platform/stroke_font_tables.cpp), shared
// with the text layout that reads them.
#pragma once

#include <cstdint>

// Glyph coordinates are whole 1/64ths of a pixel at size 4, from the top-left corner of the
// glyph's cell (x right, y down); a point {strokePenUp, strokePenUp} lifts the pen.
inline constexpr int strokeSubpixels = 64;
inline constexpr std::int16_t strokePenUp = INT16_MIN;

struct StrokePoint {
  std::int16_t x, y;
};

struct StrokeGlyphData {
  const StrokePoint* points;  // the glyph's polylines, pen lifts between them
  std::uint16_t pointCount;
  std::int16_t advance;  // how far the pen moves on after the glyph
};
