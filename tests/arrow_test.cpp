// Arrows: the shaft and the two head lines, with every rounding in its place.
#include "draw/arrow.h"

#include <gtest/gtest.h>

#include <vector>

#include "draw/graphics_start.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "tests/support/graphics_fixture.h"
#include "tests/support/program_run.h"
#include "torsor/torsor_state.h"

namespace {

struct Segment {
  int x1, y1, x2, y2;
};

struct ArrowCase {
  const char* name;
  double vx, vy, vz, norm;
  double zoom;
  bool shifted;
  Segment shaft, firstHead, secondHead;
};

// All from P = (0, 0, 0) on the 640 × 480 screen, centre (319, 239).
// clang-format off
const ArrowCase arrowCases[] = {
    {"up", 0, 0, 40, 40, 1, false,
     {319, 239, 319, 199}, {319, 199, 318, 203}, {319, 199, 320, 203}},
    {"down", 0, 0, -40, 40, 1, false,
     {319, 239, 319, 279}, {319, 279, 320, 275}, {319, 279, 318, 275}},
    {"up, shifted 2 pixels right", 0, 0, 40, 40, 1, true,
     {321, 239, 321, 199}, {321, 199, 320, 203}, {321, 199, 322, 203}},
    {"up at zoom 2, head keeps its size", 0, 0, 40, 40, 2, false,
     {319, 239, 319, 159}, {319, 159, 318, 163}, {319, 159, 320, 163}},
    {"right (+y)", 0, 40, 0, 40, 1, false,
     {319, 239, 354, 259}, {354, 259, 351, 260}, {354, 259, 353, 256}},
    {"left (+x)", 40, 0, 0, 40, 1, false,
     {319, 239, 284, 259}, {284, 259, 283, 263}, {284, 259, 287, 260}},
    {"right at zoom 1.5, rounded twice", 0, 40, 0, 40, 1.5, false,
     {319, 239, 372, 269}, {372, 269, 367, 271}, {372, 269, 370, 264}},
    {"along the line of view", 10, 10, 10, 17.32, 1, false,
     {319, 239, 319, 239}, {319, 239, 318, 241}, {319, 239, 320, 241}},
};
// clang-format on

void expectLine(const Primitive& drawn, const Segment& expected, int colour, const char* which) {
  SCOPED_TRACE(which);
  EXPECT_EQ(drawn.kind, Primitive::Kind::line);
  EXPECT_EQ(drawn.colour, colour);
  EXPECT_EQ(drawn.x1, expected.x1);
  EXPECT_EQ(drawn.y1, expected.y1);
  EXPECT_EQ(drawn.x2, expected.x2);
  EXPECT_EQ(drawn.y2, expected.y2);
}

// A fresh graphics screen in `colour` at `zoom`, nothing drawn yet.
void startDrawing(double zoom, int colour) {
  startMachineWithKeys("");
  torsorState.zoomFactor = zoom;
  startGraphics();
  setcolor(colour);
}

TEST(Arrow, DrawsTheShaftThenTheTwoHeadLines) {
  for (const ArrowCase& c : arrowCases) {
    SCOPED_TRACE(c.name);
    startDrawing(c.zoom, 3);
    torsorState.shiftResultant = c.shifted;
    drawArrow(0, 0, 0, c.vx, c.vy, c.vz, c.norm);
    const std::vector<Primitive>& drawn = drawnPrimitives();
    ASSERT_EQ(drawn.size(), 3u);
    expectLine(drawn[0], c.shaft, 3, "shaft");
    expectLine(drawn[1], c.firstHead, 3, "first head line");
    expectLine(drawn[2], c.secondHead, 3, "second head line");
    const Screen& shown = screen();
    EXPECT_EQ(shown.pixel(c.shaft.x2, c.shaft.y2), 3);
    EXPECT_EQ(shown.pixel(c.firstHead.x2, c.firstHead.y2), 3);
    EXPECT_EQ(shown.pixel(c.secondHead.x2, c.secondHead.y2), 3);
  }
}

TEST(Arrow, StartsFromTheProjectedPoint) {
  startDrawing(1, 4);
  // I = (-10, 0, 0) projects to (+9, -5) from the centre; (0, -4, 30) ends 4 left and 32 up.
  drawArrow(-10, 0, 0, 0, -4, 30, 30);
  const Primitive& shaft = drawnPrimitives().at(0);
  EXPECT_EQ(shaft.x1, 328);
  EXPECT_EQ(shaft.y1, 234);
  EXPECT_EQ(shaft.x2, 324);
  EXPECT_EQ(shaft.y2, 202);
}

TEST(Arrow, FarOffPointsAreClippedNotWrapped) {
  startDrawing(1, 2);
  drawArrow(0, 0, 0, 0, 0, 40000, 40000);
  const std::vector<Primitive>& drawn = drawnPrimitives();
  ASSERT_EQ(drawn.size(), 3u);
  // In 16 bits the tip at 239 - 40000 would wrap round to +25775, below the screen.
  expectLine(drawn[0], {319, 239, 319, -39761}, 2, "shaft");
  expectLine(drawn[1], {319, -39761, -1014, -35761}, 2, "first head line");
  const Screen& shown = screen();
  EXPECT_EQ(shown.pixel(319, 0), 2);
  EXPECT_EQ(shown.pixel(319, 100), 2);
  EXPECT_EQ(shown.pixel(319, 240), 0);
}

TEST(Arrow, AShaftFarOffKeepsItsSlopeOnTheScreen) {
  // The moments at I = ∓10 of Zs = 1.5e10 and Zmo = 30 about O = (0, 0, -50): slope 0.577.
  const struct {
    double px, vy;
    Pixel crossing, notLit;
  } cases[] = {{-10, -1.5e9, {0, 45}, {0, 5}}, {10, 1.5e9, {639, 434}, {639, 474}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.px);
    startDrawing(1, 4);
    drawArrow(c.px, 0, 0, 0, c.vy, 30, 1.5e9);
    EXPECT_EQ(screen().pixel(c.crossing.first, c.crossing.second), 4);
    EXPECT_EQ(screen().pixel(c.notLit.first, c.notLit.second), 0);
  }
}

}  // namespace
