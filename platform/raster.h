// Pixel work of the graphics device: exact clipped lines and filled rectangles on the framebuffer.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/screen.h"

// The largest distance from the screen's corner that the device records for a coordinate;
// beyond it coordinates are saturated, or a line is cut on its course (segmentWithin).
inline constexpr std::int64_t coordinateLimit = std::int64_t{1} << 30;
// The largest distance the line arithmetic takes: differences of coordinates and their doubles
// stay in 64 bits, products of two differences in 128.
inline constexpr std::int64_t wideCoordinateLimit = std::int64_t{1} << 60;

// Brings a coordinate into ±coordinateLimit. The pixel work is noexcept: in the web page a call
// that may throw, made while an object with a destructor is alive (a text being drawn), goes
// out to JavaScript and back. Inline: a text takes it four times for each of its strokes.
inline int saturatedCoordinate(std::int64_t v) noexcept {
  return static_cast<int>(std::clamp(v, -coordinateLimit, coordinateLimit));
}

// A line between whole-number ends.
struct WideSegment {
  std::int64_t x1, y1, x2, y2;
};
// The segment between two real points, its ends rounded to whole numbers within ±limit: an end
// beyond is moved along the segment to the edge of that square, so the line keeps its course.
// Not-a-number counts as 0. A segment that misses the square shrinks to one point on its edge,
// which no screen shows.
WideSegment segmentWithin(double x1, double y1, double x2, double y2, std::int64_t limit);

// The pixels that may be painted, inclusive on all four sides; empty when left > right or
// top > bottom.
struct ClipRect {
  int left, top, right, bottom;
};

// The screen itself as a clip rectangle.
inline ClipRect wholeScreen() { return {0, 0, graphicsWidth - 1, graphicsHeight - 1}; }
// The part of `a` that is also in `b`.
inline ClipRect intersection(const ClipRect& a, const ClipRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// A solid one-pixel line with both ends, in absolute screen coordinates within
// ±wideCoordinateLimit. Only the pixels inside `clip` are painted, and they are exactly the
// pixels of the whole line that lie there. Drawing from A to B paints the same pixels as from
// B to A.
void rasterLine(Screen& s, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                const ClipRect& clip, std::uint8_t colour) noexcept;
// Fills the rectangle between two corners (in any order), both included, inside `clip`.
void rasterBar(Screen& s, int x1, int y1, int x2, int y2, const ClipRect& clip,
               std::uint8_t colour);
