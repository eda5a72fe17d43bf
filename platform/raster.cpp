// Pixel work of the graphics device: exact clipped lines and filled rectangles.
#include "platform/raster.h"

#include <algorithm>
#include <utility>

namespace {

using Wide = std::int64_t;

// num / den rounded to the nearest whole number, halves away from zero; den > 0. The remainder
// is smaller than den, so doubling it cannot overflow where num itself fits.
Wide roundedQuotient(Wide num, Wide den) {
  Wide q = num / den;
  Wide r = num % den;
  if (2 * (r < 0 ? -r : r) >= den) q += num < 0 ? -1 : 1;
  return q;
}

bool inside(const ClipRect& c, Wide x, Wide y) {
  return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
}

// Lines are walked along their major axis, one pixel per column (or row), from the end with
// the smaller major coordinate; the minor coordinate of each step is found in closed form from
// that end, so only the steps inside the clip rectangle are ever visited and the result does
// not depend on the direction the line was given in.
void walkMajorAxis(Wide major1, Wide minor1, Wide major2, Wide minor2, Wide clipFrom, Wide clipTo,
                   const auto& plot) {
  if (major1 > major2) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  const Wide dMajor = major2 - major1;
  const Wide dMinor = minor2 - minor1;
  const Wide from = std::max(major1, clipFrom);
  const Wide to = std::min(major2, clipTo);
  for (Wide m = from; m <= to; ++m) {
    const Wide offset = dMajor == 0 ? 0 : roundedQuotient((m - major1) * dMinor, dMajor);
    plot(m, minor1 + offset);
  }
}

}  // namespace

int saturatedCoordinate(std::int64_t v) {
  return static_cast<int>(std::clamp(v, -coordinateLimit, coordinateLimit));
}

ClipRect wholeScreen() { return {0, 0, graphicsWidth - 1, graphicsHeight - 1}; }

ClipRect intersection(const ClipRect& a, const ClipRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

void rasterLine(Screen& s, int x1, int y1, int x2, int y2, const ClipRect& clip,
                std::uint8_t colour) {
  const ClipRect c = intersection(clip, wholeScreen());
  const Wide dx = Wide{x2} - x1;
  const Wide dy = Wide{y2} - y1;
  if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
    walkMajorAxis(x1, y1, x2, y2, c.left, c.right, [&](Wide x, Wide y) {
      if (inside(c, x, y)) s.pixel(static_cast<int>(x), static_cast<int>(y)) = colour;
    });
  } else {
    walkMajorAxis(y1, x1, y2, x2, c.top, c.bottom, [&](Wide y, Wide x) {
      if (inside(c, x, y)) s.pixel(static_cast<int>(x), static_cast<int>(y)) = colour;
    });
  }
}

void rasterBar(Screen& s, int x1, int y1, int x2, int y2, const ClipRect& clip,
               std::uint8_t colour) {
  const ClipRect c = intersection(clip, wholeScreen());
  const int left = std::max(std::min(x1, x2), c.left);
  const int right = std::min(std::max(x1, x2), c.right);
  const int top = std::max(std::min(y1, y2), c.top);
  const int bottom = std::min(std::max(y1, y2), c.bottom);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) s.pixel(x, y) = colour;
  }
}
