// The isometric projection and the axes that open each drawing.
#include "draw/projection.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/screen.h"
#include "tests/support/program_run.h"
#include "torsor/torsor_state.h"

namespace {

struct ProjectionCase {
  double x, y, z;
  double expectedX, expectedY;
};

// Whole results, halves away from zero, and sin(π/6) taken as exactly one half.
const ProjectionCase projectionCases[] = {
    {0, 40, 0, 35, 20},           // 34.64 rounds down
    {40, 0, 0, -35, 20},          //
    {0, 0, 40, 0, -40},           // +z goes up the screen
    {0, 0, -50, 0, 50},           //
    {10, 10, 10, 0, 0},           // on the line of view: the centre
    {5, 0, 0, -4, 3},             // 2.5 rounds to 3
    {-5, 0, 0, 4, -3},            // -2.5 rounds to -3
    {0, 0, 0.5, 0, -1},           // -0.5 rounds to -1
    {50, 0, 0, -43, 25},          // the ends of the axes
    {0, 50, 0, 43, 25},           //
    {0, 0, 50, 0, -50},           //
    {0, 1e6, 0, 866025, 500000},  // far off: no 16-bit wrap
};

TEST(Projection, GivesWholeOffsetsRoundedHalfAwayFromZero) {
  for (const ProjectionCase& c : projectionCases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
    EXPECT_EQ(projectX(c.x, c.y), c.expectedX);
    EXPECT_EQ(projectY(c.x, c.y, c.z), c.expectedY);
  }
}

struct Point {
  int x, y;
};

struct AxesCase {
  double zoom;
  Point xEnd, xLabel, yEnd, yLabel, zEnd, zLabel;
};

// Each product with the zoom is rounded on its own (64.5 → 65, 112.5 → 113 at 1.5).
const AxesCase axesCases[] = {
    {1.0, {276, 264}, {274, 259}, {362, 264}, {364, 259}, {319, 189}, {319, 164}},
    {2.0, {233, 289}, {229, 279}, {405, 289}, {409, 279}, {319, 139}, {319, 89}},
    {1.5, {254, 277}, {251, 269}, {384, 277}, {387, 269}, {319, 164}, {319, 126}},
};

void expectAxis(const Primitive& axis, const Primitive& label, Point end, Point at,
                const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(axis.kind, Primitive::Kind::line);
  EXPECT_EQ(axis.colour, 13);
  EXPECT_EQ(axis.x1, 319);
  EXPECT_EQ(axis.y1, 239);
  EXPECT_EQ(axis.x2, end.x);
  EXPECT_EQ(axis.y2, end.y);
  EXPECT_EQ(label.kind, Primitive::Kind::text);
  EXPECT_EQ(label.colour, 13);
  EXPECT_EQ(label.x1, at.x);
  EXPECT_EQ(label.y1, at.y);
  EXPECT_EQ(label.text, name);
  EXPECT_EQ(label.font, 6);
  EXPECT_EQ(label.size, 1);
}

TEST(Axes, AreDrawnFromTheCentreAtTheZoomFactorThenTheBorder) {
  for (const AxesCase& c : axesCases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
    startMachineWithKeys("");
    torsorState.zoomFactor = c.zoom;
    drawAxes();
    const std::vector<Primitive>& drawn = drawnPrimitives();
    ASSERT_EQ(drawn.size(), 7u);
    expectAxis(drawn[0], drawn[1], c.xEnd, c.xLabel, "x");
    expectAxis(drawn[2], drawn[3], c.yEnd, c.yLabel, "y");
    expectAxis(drawn[4], drawn[5], c.zEnd, c.zLabel, "z");
    const Primitive& border = drawn[6];
    EXPECT_EQ(border.kind, Primitive::Kind::rectangle);
    EXPECT_EQ(border.colour, 5);
    EXPECT_EQ(border.x1, 0);
    EXPECT_EQ(border.y1, 0);
    EXPECT_EQ(border.x2, 639);
    EXPECT_EQ(border.y2, 479);
    const Screen& shown = screen();
    EXPECT_EQ(shown.mode, ScreenMode::graphics);
    EXPECT_EQ(shown.pixel(c.xEnd.x, c.xEnd.y), 13);
    EXPECT_EQ(shown.pixel(c.yEnd.x, c.yEnd.y), 13);
    EXPECT_EQ(shown.pixel(c.zEnd.x, c.zEnd.y), 13);
  }
}

TEST(Axes, StartEachDrawingOnAClearedScreen) {
  startMachineWithKeys("");
  torsorState.zoomFactor = 1.0;
  drawAxes();
  setcolor(4);
  line(100, 100, 200, 100);
  ASSERT_EQ(screen().pixel(150, 100), 4);
  closegraph();  // each drawing starts from text mode
  drawAxes();
  const Screen& shown = screen();
  EXPECT_EQ(shown.pixel(150, 100), 0);
  EXPECT_EQ(shown.pixel(0, 0), 5);
  EXPECT_EQ(shown.pixel(639, 479), 5);
  EXPECT_EQ(shown.pixel(320, 320), 0);
  EXPECT_EQ(drawnPrimitives().size(), 7u);
}

}  // namespace
