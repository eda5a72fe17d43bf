// The geometric test of the export's view: segments against the clipping rectangle, in exact
// 64-bit arithmetic over the device's saturated coordinates.
#include "export/figure_view.h"

#include <algorithm>
#include <cstdint>

#include "platform/raster.h"

namespace {

// The pixels the primitive may paint: its viewport, when clipped, within the screen.
ClipRect visibleArea(const Primitive& p) {
  if (!p.clip) return wholeScreen();
  return intersection({p.clipLeft, p.clipTop, p.clipRight, p.clipBottom}, wholeScreen());
}

bool isEmpty(const ClipRect& r) { return r.left > r.right || r.top > r.bottom; }

// Which side of the line through (x1, y1) and (x2, y2) the point (x, y) lies on. Coordinates
// are within ±2^30, so each product stays under 2^62.
int sideOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x,
           std::int64_t y) {
  const std::int64_t cross = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
  return (cross > 0) - (cross < 0);
}

// Whether the segment between two pixel centres paints a pixel of `area`. Every pixel of a
// one-pixel line lies within half a pixel of the exact segment, so a segment that misses the
// area grown by one pixel on each side paints nothing in it.
bool segmentCanShow(int x1, int y1, int x2, int y2, const ClipRect& area) {
  const std::int64_t left = std::int64_t{area.left} - 1, right = std::int64_t{area.right} + 1;
  const std::int64_t top = std::int64_t{area.top} - 1, bottom = std::int64_t{area.bottom} + 1;
  if (std::max(x1, x2) < left || std::min(x1, x2) > right) return false;
  if (std::max(y1, y2) < top || std::min(y1, y2) > bottom) return false;
  // Within the box, the segment misses the rectangle only when all four corners lie strictly
  // on one side of its line.
  const int sides[] = {sideOf(x1, y1, x2, y2, left, top), sideOf(x1, y1, x2, y2, right, top),
                       sideOf(x1, y1, x2, y2, right, bottom), sideOf(x1, y1, x2, y2, left, bottom)};
  const bool allAbove =
      std::all_of(std::begin(sides), std::end(sides), [](int s) { return s > 0; });
  const bool allBelow =
      std::all_of(std::begin(sides), std::end(sides), [](int s) { return s < 0; });
  return !allAbove && !allBelow;
}

bool barCanShow(const Primitive& p, const ClipRect& area) {
  return std::max(p.x1, p.x2) >= area.left && std::min(p.x1, p.x2) <= area.right &&
         std::max(p.y1, p.y2) >= area.top && std::min(p.y1, p.y2) <= area.bottom;
}

}  // namespace

bool primitiveCanShow(const Primitive& p) {
  if (p.kind == Primitive::Kind::text) return true;
  const ClipRect area = visibleArea(p);
  if (isEmpty(area)) return false;
  switch (p.kind) {
    case Primitive::Kind::line: return segmentCanShow(p.x1, p.y1, p.x2, p.y2, area);
    case Primitive::Kind::bar: return barCanShow(p, area);
    case Primitive::Kind::rectangle:
      return segmentCanShow(p.x1, p.y1, p.x2, p.y1, area) ||
             segmentCanShow(p.x2, p.y1, p.x2, p.y2, area) ||
             segmentCanShow(p.x2, p.y2, p.x1, p.y2, area) ||
             segmentCanShow(p.x1, p.y2, p.x1, p.y1, area);
    case Primitive::Kind::text: break;
  }
  return true;
}
