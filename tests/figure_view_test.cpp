// What of a drawing the export keeps: never a primitive that paints a pixel of the view, and
// none of the far-off lines a long sweep draws.
#include "export/figure_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>

#include "platform/raster.h"
#include "platform/screen.h"

namespace {

Primitive lineFrom(int x1, int y1, int x2, int y2, std::optional<ClipRect> viewport) {
  Primitive p{};
  p.kind = Primitive::Kind::line;
  p.colour = 15;
  p.x1 = x1;
  p.y1 = y1;
  p.x2 = x2;
  p.y2 = y2;
  p.clip = viewport.has_value();
  const ClipRect v = viewport.value_or(ClipRect{0, 0, 639, 479});
  p.clipLeft = v.left;
  p.clipTop = v.top;
  p.clipRight = v.right;
  p.clipBottom = v.bottom;
  return p;
}

// Whether the device paints any pixel of the line, drawn on a blank screen.
bool paintsAPixel(Screen& blank, const Primitive& p) {
  const ClipRect clip =
      p.clip ? ClipRect{p.clipLeft, p.clipTop, p.clipRight, p.clipBottom} : wholeScreen();
  rasterLine(blank, p.x1, p.y1, p.x2, p.y2, clip, 1);
  if (std::memchr(blank.pixels.data(), 1, blank.pixels.size()) == nullptr) return false;
  blank.pixels.fill(0);
  return true;
}

TEST(FigureView, LinesThatLeaveNothingInTheViewAreLeftOutAndTheOthersKept) {
  constexpr ClipRect viewport{100, 100, 300, 250};
  constexpr int far = 1 << 30;
  struct Case {
    const char* what;
    Primitive line;
    bool shows;
  };
  const Case cases[] = {
      {"inside", lineFrom(10, 10, 600, 300, {}), true},
      {"one pixel", lineFrom(5, 5, 5, 5, {}), true},
      {"across, both ends off the screen", lineFrom(-50, 470, 700, -20, {}), true},
      {"from far off into the screen", lineFrom(-far, 240, 320, 240, {}), true},
      {"far off on both sides, across", lineFrom(-far, -far, far, far, {}), true},
      {"touching the last column", lineFrom(639, -100, 639, 600, {}), true},
      {"two columns right of the screen", lineFrom(641, -100, 641, 600, {}), false},
      {"two rows above the screen", lineFrom(-500, -2, 1200, -2, {}), false},
      {"below, far off", lineFrom(-far, 2000, far, 2000, {}), false},
      {"past the top-left corner by three pixels", lineFrom(-100, 97, 97, -100, {}), false},
      {"on the screen, outside its viewport", lineFrom(10, 10, 600, 10, viewport), false},
      {"past the viewport's corner", lineFrom(0, 295, 95, 200, viewport), false},
      {"through the viewport", lineFrom(0, 0, 600, 400, viewport), true},
      {"far off, both ends, crossing the viewport", lineFrom(-far, 200, far, 200, viewport), true},
  };
  auto blank = std::make_unique<Screen>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The device's own pixels confirm each case, where its lines are short enough to draw.
    const bool near = std::abs(c.line.x1) < 10000 && std::abs(c.line.x2) < 10000 &&
                      std::abs(c.line.y1) < 10000 && std::abs(c.line.y2) < 10000;
    if (near) {
      ASSERT_EQ(paintsAPixel(*blank, c.line), c.shows) << "the case says what is not";
    }
    EXPECT_EQ(primitiveCanShow(c.line), c.shows);
  }
}

// Lines of every slope near the view's edges, with and without a viewport: any that paints a
// pixel is kept. A line left out wrongly would be missing from the figure.
TEST(FigureView, NoLineThatPaintsAPixelIsLeftOut) {
  std::mt19937 random(14);
  std::uniform_int_distribution<int> x(-700, 1340), y(-500, 980), corner(-50, 680);
  auto blank = std::make_unique<Screen>();
  int painting = 0, leftOut = 0;
  for (int n = 0; n < 4000; ++n) {
    std::optional<ClipRect> viewport;
    if (n % 2 == 1) {
      const int a = corner(random), b = corner(random), c = corner(random), d = corner(random);
      viewport = ClipRect{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
    }
    const Primitive line = lineFrom(x(random), y(random), x(random), y(random), viewport);
    const bool paints = paintsAPixel(*blank, line);
    const bool kept = primitiveCanShow(line);
    painting += paints;
    leftOut += !kept;
    ASSERT_TRUE(kept || !paints) << line.x1 << "," << line.y1 << " to " << line.x2 << ","
                                 << line.y2;
  }
  // Both kinds occur, so that the loop tests something either way.
  EXPECT_GT(painting, 1000);
  EXPECT_GT(leftOut, 1000);
}

// The promise setPrimitiveFilter asks of a filter: a line wholly beyond one side of its
// clipping by more than filterSureReach, its ends made whole as the device records them, is
// turned down. The device leaves such lines out without asking.
TEST(FigureView, LinesBeyondTheSureReachOfTheFilterAreTurnedDown) {
  std::mt19937 random(30);
  std::uniform_real_distribution<double> across(-700, 1340), beyond(0, 300), corner(-50, 680);
  const auto made = [](double v) { return static_cast<int>(v); };  // as the device records
  for (int n = 0; n < 4000; ++n) {
    std::optional<ClipRect> viewport;
    ClipRect c{0, 0, 639, 479};
    if (n % 2 == 1) {
      const int a = made(corner(random)), b = made(corner(random));
      const int d = made(corner(random)), e = made(corner(random));
      c = ClipRect{std::min(a, b), std::min(d, e), std::max(a, b), std::max(d, e)};
      viewport = c;
    }
    // Just beyond the reach: by a hair more than it, then by up to 300 pixels more.
    const double reach = filterSureReach + 1e-9;
    const double near = reach + beyond(random), far = reach + beyond(random);
    const double a = across(random), b = across(random);
    Primitive line{};
    switch (n % 4) {
      case 0:
        line = lineFrom(made(c.left - near), made(a), made(c.left - far), made(b), viewport);
        break;
      case 1:
        line = lineFrom(made(c.right + near), made(a), made(c.right + far), made(b), viewport);
        break;
      case 2:
        line = lineFrom(made(a), made(c.top - near), made(b), made(c.top - far), viewport);
        break;
      default:
        line = lineFrom(made(a), made(c.bottom + near), made(b), made(c.bottom + far), viewport);
    }
    ASSERT_FALSE(primitiveCanShow(line))
        << line.x1 << "," << line.y1 << " to " << line.x2 << "," << line.y2 << " beside " << c.left
        << "," << c.top << " to " << c.right << "," << c.bottom;
  }
}

TEST(FigureView, BarsAndRectanglesOutsideTheViewAreLeftOutTextsAlwaysKept) {
  Primitive bar = lineFrom(700, 10, 650, 40, {});
  bar.kind = Primitive::Kind::bar;
  EXPECT_FALSE(primitiveCanShow(bar));
  bar.x2 = 639;
  EXPECT_TRUE(primitiveCanShow(bar));
  // A rectangle around the whole screen shows by its sides only when one of them is in view.
  Primitive frame = lineFrom(-10, -10, 700, 500, {});
  frame.kind = Primitive::Kind::rectangle;
  EXPECT_FALSE(primitiveCanShow(frame));
  frame.x2 = 600;
  EXPECT_TRUE(primitiveCanShow(frame));
  Primitive text = lineFrom(-5000, -5000, -4000, -4990, {});
  text.kind = Primitive::Kind::text;
  EXPECT_TRUE(primitiveCanShow(text));
}

}  // namespace
