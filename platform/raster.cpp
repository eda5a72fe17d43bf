// Pixel work of the graphics device: exact clipped lines and filled rectangles.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/number_text.h"

namespace {

using Wide = std::int64_t;
// Products of two coordinate differences; only long lines need them.
__extension__ typedef __int128 Product;

// ⌊num / den⌋ for den > 0.
template <typename T>
T floorDivision(T num, T den) {
  const T q = num / den;
  return (num % den != 0 && num < 0) ? q - 1 : q;
}

// Lines are walked along their major axis, one pixel per column (or row), from the end with the
// smaller major coordinate, so the pixels do not depend on the direction the line was given in.
// After k steps the minor coordinate has moved by k·|dMinor| / dMajor rounded half up, that is
// ⌊(2k·|dMinor| + dMajor) / 2dMajor⌋. The steps that land inside the clip rectangle follow from
// that in closed form; the first of them is placed by one division and the next ones by adding
// 2|dMinor| to the remainder, so that no step outside the clip is ever visited.
struct Walk {
  Wide first, last;  // the visible steps, counted from the start; none when first > last
  Wide offset;       // the minor offset at the first visible step
  Wide remainder;    // of 2·first·|dMinor| + dMajor by 2dMajor
};

// The visible steps of a line that moves `a` = |dMinor| minor units over `d` major units,
// for a minor offset in [low, high] and steps in [first, last]. T holds every product.
template <typename T>
Walk visibleSteps(Wide a, Wide d, Wide low, Wide high, Wide first, Wide last) {
  Walk w{first, last, 0, 0};
  if (a == 0) {
    if (low > 0 || high < 0) w.last = w.first - 1;
  } else {
    // offset(k) ≥ low ⇔ 2k·a ≥ (2low − 1)·d; offset(k) ≤ high ⇔ 2k·a < (2high + 1)·d.
    if (low > 0) {
      const T entry = -floorDivision(-T(2 * low - 1) * d, T(2) * a);
      w.first = static_cast<Wide>(std::min(std::max(T(w.first), entry), T(w.last) + 1));
    }
    const T exit = floorDivision(T(2 * high + 1) * d - 1, T(2) * a);
    w.last = static_cast<Wide>(std::min(T(w.last), exit));
  }
  if (w.first > w.last || d == 0) return w;
  const T n = T(2) * w.first * a + d;
  w.offset = static_cast<Wide>(n / (T(2) * d));
  w.remainder = static_cast<Wide>(n % (T(2) * d));
  return w;
}

// Whether every product of visibleSteps fits in 64 bits.
bool narrowEnough(Wide a, Wide d, Wide low, Wide high) {
  constexpr Wide bound = Wide{1} << 30;
  return d < bound && (low < bound && low > -bound) && (high < bound && high > -bound) && a < bound;
}

// Paints the visible part of the line from (major1, minor1) to (major2, minor2); majors and
// minors are columns and rows, or rows and columns, as the strides say.
void walkMajorAxis(std::uint8_t* pixels, Wide major1, Wide minor1, Wide major2, Wide minor2,
                   Wide majorLow, Wide majorHigh, Wide minorLow, Wide minorHigh,
                   std::ptrdiff_t majorStride, std::ptrdiff_t minorStride, std::uint8_t colour) {
  if (major1 > major2) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  const Wide d = major2 - major1;
  const Wide dMinor = minor2 - minor1;
  const Wide a = dMinor < 0 ? -dMinor : dMinor;
  const Wide low = dMinor >= 0 ? minorLow - minor1 : minor1 - minorHigh;
  const Wide high = dMinor >= 0 ? minorHigh - minor1 : minor1 - minorLow;
  const Wide first = std::max(majorLow - major1, Wide{0});
  const Wide last = std::min(majorHigh - major1, d);
  if (first > last || high < 0) return;
  // A line with both ends inside the clip, as nearly every line of a drawing is, is walked
  // whole from its first end: no division places it.
  const bool inside = first == 0 && last == d && low <= 0 && high >= a;
  const Walk w = inside ? Walk{0, d, 0, d}
                 : narrowEnough(a, d, low, high)
                     ? visibleSteps<Wide>(a, d, low, high, first, last)
                     : visibleSteps<Product>(a, d, low, high, first, last);
  // A line that passes beside the clip has no pixel, and its far end no index.
  if (w.first > w.last) return;
  const std::ptrdiff_t minorStep = dMinor >= 0 ? minorStride : -minorStride;
  const Wide minor = dMinor >= 0 ? minor1 + w.offset : minor1 - w.offset;
  // Inside the framebuffer, so it fits an index whatever the width of ptrdiff_t (32 bits on the
  // web page).
  auto index = static_cast<std::ptrdiff_t>(minor * minorStride + (major1 + w.first) * majorStride);
  Wide remainder = w.remainder;
  const Wide twiceA = 2 * a;
  const Wide twiceD = 2 * d;
  for (Wide k = w.first; k <= w.last; ++k) {
    pixels[index] = colour;
    index += majorStride;
    remainder += twiceA;
    if (remainder >= twiceD) {
      remainder -= twiceD;
      index += minorStep;
    }
  }
}

// A real within ±wideCoordinateLimit as the nearest whole number, halves away from zero. The
// drawing's values are whole already, and taken as they are.
Wide whole(double v) {
  const auto truncated = static_cast<Wide>(v);
  return static_cast<double>(truncated) == v ? truncated : static_cast<Wide>(rounded(v));
}

// A real coordinate as a whole number within ±limit; not-a-number counts as 0.
Wide clampedWhole(double v, std::int64_t limit) {
  if (std::isnan(v)) return 0;
  const double l = static_cast<double>(limit);
  return whole(std::clamp(v, -l, l));
}

// The parameters t0 ≤ t1 of the part of the segment from (x1, y1) along (dx, dy) inside
// ±limit on both axes (Liang and Barsky); false when it misses that square.
bool partInside(double x1, double y1, double dx, double dy, double limit, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double starts[2] = {x1, y1};
  const double moves[2] = {dx, dy};
  for (int axis = 0; axis < 2; ++axis) {
    const double p = starts[axis];
    const double m = moves[axis];
    if (m == 0) {
      if (p < -limit || p > limit) return false;
      continue;
    }
    double entering = (-limit - p) / m;
    double leaving = (limit - p) / m;
    if (entering > leaving) std::swap(entering, leaving);
    t0 = std::max(t0, entering);
    t1 = std::min(t1, leaving);
  }
  return t0 <= t1;
}

}  // namespace

WideSegment segmentWithin(double x1, double y1, double x2, double y2, std::int64_t limit) {
  const double l = static_cast<double>(limit);
  const auto inside = [l](double v) { return v >= -l && v <= l; };
  if (inside(x1) && inside(y1) && inside(x2) && inside(y2)) {
    return {whole(x1), whole(y1), whole(x2), whole(y2)};
  }
  // Not-a-number as 0; infinities as the largest finite values whose difference is finite.
  const auto finite = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1e300, 1e300); };
  x1 = finite(x1);
  y1 = finite(y1);
  x2 = finite(x2);
  y2 = finite(y2);
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double t0 = 0;
  double t1 = 1;
  if (!partInside(x1, y1, dx, dy, l, t0, t1)) {
    const Wide x = clampedWhole(x1, limit);
    const Wide y = clampedWhole(y1, limit);
    return {x, y, x, y};
  }
  // An end inside stays exactly where it was; an end outside lands on the square's edge.
  const auto along = [&](double t, double x, double y) {
    return t == 0 || t == 1 ? std::pair{x, y} : std::pair{x1 + t * dx, y1 + t * dy};
  };
  const auto [a, b] = along(t0, x1, y1);
  const auto [c, d] = along(t1, x2, y2);
  return {clampedWhole(a, limit), clampedWhole(b, limit), clampedWhole(c, limit),
          clampedWhole(d, limit)};
}

void rasterLine(Screen& s, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                const ClipRect& clip, std::uint8_t colour) noexcept {
  const ClipRect c = intersection(clip, wholeScreen());
  // Most lines of a long sweep are nowhere near the screen.
  if (std::max(x1, x2) < c.left || std::min(x1, x2) > c.right || std::max(y1, y2) < c.top ||
      std::min(y1, y2) > c.bottom) {
    return;
  }
  const Wide dx = x2 - x1;
  const Wide dy = y2 - y1;
  std::uint8_t* pixels = s.pixels.data();
  if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
    walkMajorAxis(pixels, x1, y1, x2, y2, c.left, c.right, c.top, c.bottom, 1, graphicsWidth,
                  colour);
  } else {
    walkMajorAxis(pixels, y1, x1, y2, x2, c.top, c.bottom, c.left, c.right, graphicsWidth, 1,
                  colour);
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
