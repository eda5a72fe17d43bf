// Pixel work of the graphics device: exact clipped lines and filled rectangles on the framebuffer.
#pragma once

#include <cstdint>

#include "platform/screen.h"

// The largest distance from the screen's corner that the device keeps for a coordinate; beyond
// it coordinates are saturated, which keeps every product of the line arithmetic in 64 bits.
inline constexpr std::int64_t coordinateLimit = std::int64_t{1} << 30;

// Brings a coordinate into ±coordinateLimit.
int saturatedCoordinate(std::int64_t v);

// The pixels that may be painted, inclusive on all four sides; empty when left > right or
// top > bottom.
struct ClipRect {
  int left, top, right, bottom;
};

// The screen itself as a clip rectangle.
ClipRect wholeScreen();
// The part of `a` that is also in `b`.
ClipRect intersection(const ClipRect& a, const ClipRect& b);

// A solid one-pixel line with both ends, in absolute screen coordinates within
// ±coordinateLimit. Only the pixels inside
// `clip` are painted, and they are exactly the pixels of the whole line that lie there. Drawing
// from A to B paints the same pixels as from B to A.
void rasterLine(Screen& s, int x1, int y1, int x2, int y2, const ClipRect& clip,
                std::uint8_t colour);
// Fills the rectangle between two corners (in any order), both included, inside `clip`.
void rasterBar(Screen& s, int x1, int y1, int x2, int y2, const ClipRect& clip,
               std::uint8_t colour);
