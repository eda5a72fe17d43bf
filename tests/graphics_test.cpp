// The graphics device: start and close, registrations, lines, bars, clipping and the list of
// what was drawn.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "tests/support/graphics_fixture.h"

namespace {

using Framebuffer = decltype(Screen::pixels);

class GraphicsTest : public GraphicsFixture {
 protected:
  static Pixels insideRect(const Pixels& pixels, int left, int top, int right, int bottom) {
    Pixels kept;
    for (const Pixel& p : pixels) {
      if (p.first >= left && p.first <= right && p.second >= top && p.second <= bottom) {
        kept.insert(p);
      }
    }
    return kept;
  }

  static Pixels rectPixels(int left, int top, int right, int bottom) {
    Pixels all;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) all.insert({x, y});
    }
    return all;
  }

  // A framebuffer that is black but for a filled rectangle, for comparing large areas.
  static Framebuffer withRect(int left, int top, int right, int bottom, std::uint8_t colour) {
    Framebuffer f{};
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) f[y * graphicsWidth + x] = colour;
    }
    return f;
  }

  // The pixels of one line drawn alone on a fresh graphics screen.
  static Pixels linePixels(int x1, int y1, int x2, int y2) {
    restartGraphics();
    line(x1, y1, x2, y2);
    return litPixels();
  }
};

TEST_F(GraphicsTest, InitgraphDetectsVgaOnAClearedScreenWithDefaults) {
  screen().pixels.fill(9);
  ASSERT_GE(registerbgidriver(egaVgaDriver), 0);
  int driver = 0;
  int mode = 0;
  initgraph(driver, mode, " ");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(driver, vgaDriverNumber);
  EXPECT_EQ(mode, vgaHiMode);
  EXPECT_EQ(screen().mode, ScreenMode::graphics);
  EXPECT_TRUE(litPixels().empty());
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);

  // Defaults: white lines, solid white fill, the whole screen as viewport with clipping on.
  line(-5, 0, 2, 0);
  bar(0, 2, 1, 2);
  EXPECT_EQ(litPixels(), (Pixels{{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}}));
  EXPECT_EQ(screen().pixel(2, 0), 15);
  EXPECT_EQ(screen().pixel(1, 2), 15);
  const Primitive& first = drawnPrimitives().front();
  EXPECT_EQ(std::tie(first.clipLeft, first.clipTop, first.clipRight, first.clipBottom, first.clip),
            std::make_tuple(0, 0, 639, 479, true));
}

TEST_F(GraphicsTest, EveryStartResetsTheSettings) {
  startVga();
  setviewport(100, 100, 200, 200, false);
  setcolor(4);
  closegraph();
  startVga();
  line(0, 0, 0, 0);
  EXPECT_EQ(litPixels(), (Pixels{{0, 0}}));
  EXPECT_EQ(screen().pixel(0, 0), 15);
}

TEST_F(GraphicsTest, TheScreenSizeIsThatOfTheWholeScreenInsideAViewport) {
  startVga();
  setviewport(20, 20, 619, 459, true);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
}

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  Pixels expected;
};

TEST_F(GraphicsTest, LinesHaveBothEndsAndTheSamePixelsEitherWay) {
  const LineCase cases[] = {
      {"horizontal", 10, 5, 3, 5, rectPixels(3, 5, 10, 5)},
      {"vertical", 7, 9, 7, 4, rectPixels(7, 4, 7, 9)},
      {"single point", 6, 6, 6, 6, {{6, 6}}},
      {"diagonal", 10, 10, 13, 7, {{10, 10}, {11, 9}, {12, 8}, {13, 7}}},
      {"shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
  };
  startVga();
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linePixels(c.x1, c.y1, c.x2, c.y2), c.expected);
    EXPECT_EQ(linePixels(c.x2, c.y2, c.x1, c.y1), c.expected);
  }
  // Lines whose pixel falls on a half in some columns are the same both ways too.
  const Pixels forward = linePixels(0, 0, 4, 2);
  EXPECT_EQ(forward, linePixels(4, 2, 0, 0));
  EXPECT_EQ(forward.size(), 5u);
  EXPECT_TRUE(forward.contains({0, 0}) && forward.contains({2, 1}) && forward.contains({4, 2}));
}

TEST_F(GraphicsTest, LinesAreDrawnInTheCurrentColour) {
  startVga();
  setcolor(13);
  line(1, 1, 3, 1);
  EXPECT_EQ(screen().pixel(2, 1), 13);
}

TEST_F(GraphicsTest, AClippedLineKeepsExactlyThePixelsOfTheWholeLine) {
  const int lines[][4] = {
      {50, 60, 400, 230}, {350, 20, 120, 470}, {0, 150, 639, 170}, {250, 0, 260, 479}};
  // The second viewport reaches past the screen's corner: the screen cuts it.
  const int viewports[][4] = {{100, 100, 300, 200}, {200, 300, 700, 500}};
  startVga();
  for (const auto& l : lines) {
    const Pixels whole = linePixels(l[0], l[1], l[2], l[3]);
    for (const auto& v : viewports) {
      SCOPED_TRACE(testing::Message() << "line from " << l[0] << " in viewport at " << v[0]);
      restartGraphics();
      setviewport(v[0], v[1], v[2], v[3], true);
      line(l[0] - v[0], l[1] - v[1], l[2] - v[0], l[3] - v[1]);
      EXPECT_EQ(litPixels(), insideRect(whole, v[0], v[1], v[2], v[3]));
    }
  }
}

TEST_F(GraphicsTest, WithoutClippingAViewportOnlyMovesTheOrigin) {
  startVga();
  setviewport(100, 100, 110, 110, false);
  line(0, 0, 50, 0);
  EXPECT_EQ(litPixels(), rectPixels(100, 100, 150, 100));
}

TEST_F(GraphicsTest, FarOffLinesAreCutAtTheScreenEdge) {
  startVga();
  // Slope exactly one third through (320, 240): no pixel falls on a half.
  const int k = 333'333'333;
  Pixels expected;
  for (int x = 0; x <= 320; ++x) {
    expected.insert({x, 240 + static_cast<int>(std::lround((x - 320) / 3.0))});
  }
  EXPECT_EQ(linePixels(320 - 3 * k, 240 - k, 320, 240), expected);

  Pixels diagonal;
  for (int i = 0; i < graphicsHeight; ++i) diagonal.insert({i, i});
  EXPECT_EQ(linePixels(screenCoordinate(-1e9), screenCoordinate(-1e9), screenCoordinate(1e300),
                       screenCoordinate(1e300)),
            diagonal);
}

// The pixels of the true line between real ends inside a rectangle of the whole screen, one per
// column (or row) of its major axis, the other coordinate rounded half away from zero, found
// in long double without the device's arithmetic. Fails when a pixel falls near a half, where
// that precision would not decide.
Pixels trueLinePixels(long double x1, long double y1, long double x2, long double y2, int left,
                      int top, int right, int bottom) {
  const bool alongX = std::fabs(x2 - x1) >= std::fabs(y2 - y1);
  const long double major1 = alongX ? x1 : y1;
  const long double major2 = alongX ? x2 : y2;
  const long double minor1 = alongX ? y1 : x1;
  const long double slope = ((alongX ? y2 : x2) - minor1) / (major2 - major1);
  const int from = alongX ? left : top;
  const int to = alongX ? right : bottom;
  Pixels pixels;
  for (int m = from; m <= to; ++m) {
    if (m < std::min(major1, major2) || m > std::max(major1, major2)) continue;
    const long double minor = minor1 + (m - major1) * slope;
    const long double fraction = minor - std::floor(minor);
    EXPECT_GT(std::fabs(fraction - 0.5L), 1e-6L) << "a pixel too near a half at " << m;
    const auto n = static_cast<long long>(std::lround(minor));
    const Pixel p = alongX ? Pixel{m, static_cast<int>(std::clamp(n, -1LL, 1LL << 20))}
                           : Pixel{static_cast<int>(std::clamp(n, -1LL, 1LL << 20)), m};
    if (p.first >= left && p.first <= right && p.second >= top && p.second <= bottom) {
      pixels.insert(p);
    }
  }
  return pixels;
}

struct RealLineCase {
  const char* name;
  double x1, y1, x2, y2;  // on the whole screen
};

TEST_F(GraphicsTest, FarOffLinesKeepTheirTrueCourseInsideTheViewport) {
  // clang-format off
  const RealLineCase cases[] = {
      // The moment at I = -10 of Zs = 1.5e10, Zmo = 30, O = (0, 0, -50): it meets x = 0 near
      // y = 45, where ends saturated one by one made it meet it at y = 5.
      {"one end far off, slope 0.577", 328, 234, -1299037778, -749999796},
      {"its mirror, leaving by the right", 310, 244, 1299038406, 750000274},
      {"Zs = 1e15: ends near 1e14", 328, 234, -86602540378443.0, -49999999999766.0},
      {"both ends far off, through the screen", -3e12, -1e12 + 7, 3e12, 1e12 + 7},
      {"a tiny slope over a huge length", -1e11, 100, 3e11, 101},
      {"almost upright, ends beyond 2^60", 320, -7e18, 330, 7e18},
      {"ends near the largest reals", 0, 0, 1e300, 0.7123e300},
      // Saturated one by one, these ends made the screen's diagonal; the line misses it.
      {"far off and missing the screen", -1e10 - 1, -9e10, 9e10, 1e10 + 1},
      // From beside the screen, away from it, to ends beyond 2^60: no pixel, and no pixel
      // index worked out at the far end.
      {"missing the screen, ends beyond 2^60", 730, 1, -2.61e298, -1.17e298},
      {"the same, upright", 1, 730, -1.17e298, -2.61e298},
  };
  // clang-format on
  const int viewports[][4] = {{0, 0, 639, 479}, {100, 50, 500, 400}};
  startVga();
  for (const RealLineCase& c : cases) {
    for (const auto& v : viewports) {
      SCOPED_TRACE(testing::Message() << c.name << ", viewport at " << v[0]);
      restartGraphics();
      setviewport(v[0], v[1], v[2], v[3], true);
      lineFromReals(c.x1 - v[0], c.y1 - v[1], c.x2 - v[0], c.y2 - v[1]);
      EXPECT_EQ(litPixels(), trueLinePixels(c.x1, c.y1, c.x2, c.y2, v[0], v[1], v[2], v[3]));
      // The recorded line fits the device's coordinates and keeps the direction.
      const Primitive& p = drawnPrimitives().at(0);
      if (p.x1 != p.x2 || p.y1 != p.y2) {
        const long double recorded = std::atan2(static_cast<long double>(p.y2) - p.y1,
                                                static_cast<long double>(p.x2) - p.x1);
        const long double wanted = std::atan2(static_cast<long double>(c.y2) - c.y1,
                                              static_cast<long double>(c.x2) - c.x1);
        EXPECT_LT(std::fabs(recorded - wanted), 1e-8L);
      }
    }
  }
  // The crossings, as a person sees them.
  restartGraphics();
  lineFromReals(328, 234, -1299037778, -749999796);
  EXPECT_EQ(screen().pixel(0, 45), 15);
}

TEST_F(GraphicsTest, ScreenCoordinatesRoundHalvesAwayAndSaturate) {
  const std::pair<double, int> cases[] = {
      {2.5, 3}, {-2.5, -3}, {0.49, 0}, {1e12, 1 << 30}, {-1e12, -(1 << 30)}, {INFINITY, 1 << 30},
      {NAN, 0}, {-0.4, 0}};
  for (const auto& [v, expected] : cases) EXPECT_EQ(screenCoordinate(v), expected) << v;
}

TEST_F(GraphicsTest, BarsFillBothCornersInTheFillColourWithoutOutline) {
  startVga();
  setcolor(15);
  setfillstyle(1, 4);
  bar(12, 21, 10, 20);
  EXPECT_EQ(litPixels(), rectPixels(10, 20, 12, 21));
  for (const Pixel& p : litPixels()) EXPECT_EQ(screen().pixel(p.first, p.second), 4);
}

TEST_F(GraphicsTest, TheTitleScreenBarsLandInsideTheViewport) {
  startVga();
  setviewport(20, 20, 619, 459, true);
  setfillstyle(1, 4);
  bar(5, 5, 599, 439);
  EXPECT_TRUE(screen().pixels == withRect(25, 25, 619, 459, 4));
  setfillstyle(1, 7);
  bar(10, 10, 594, 434);
  EXPECT_EQ(screen().pixel(30, 30), 7);
  EXPECT_EQ(screen().pixel(614, 454), 7);
  EXPECT_EQ(screen().pixel(29, 30), 4);
  EXPECT_EQ(screen().pixel(615, 454), 4);
  // A bar larger than the viewport stops at its edges.
  setfillstyle(1, 2);
  bar(-1000, -1000, 1000, 1000);
  EXPECT_TRUE(screen().pixels == withRect(20, 20, 619, 459, 2));
}

TEST_F(GraphicsTest, RectangleDrawsItsFourSides) {
  startVga();
  setcolor(5);
  rectangle(0, 0, 639, 479);
  Framebuffer border = withRect(0, 0, 639, 479, 5);
  const Framebuffer inside = withRect(1, 1, 638, 478, 5);
  for (std::size_t i = 0; i < border.size(); ++i) border[i] = inside[i] != 0 ? 0 : border[i];
  EXPECT_TRUE(screen().pixels == border);
}

TEST_F(GraphicsTest, ARectangleInAViewportKeepsOnlyTheSidesInsideIt) {
  startVga();
  setviewport(100, 100, 200, 200, true);
  // On the whole screen: left side x = 90, top y = 90, right x = 150, bottom y = 400.
  rectangle(-10, -10, 50, 300);
  EXPECT_EQ(litPixels(), rectPixels(150, 100, 150, 200));
}

TEST_F(GraphicsTest, PrimitivesRecordWhatWasDrawnOnTheWholeScreen) {
  startVga();
  setviewport(20, 30, 619, 459, true);
  setcolor(5);
  line(1, 2, 3, 4);
  setfillstyle(1, 7);
  bar(5, 6, 7, 8);
  setviewport(0, 0, 639, 479, false);
  rectangle(0, 0, 639, 479);
  const std::vector<Primitive>& p = drawnPrimitives();
  ASSERT_EQ(p.size(), 3u);
  using K = Primitive::Kind;
  EXPECT_EQ(std::tie(p[0].kind, p[0].colour, p[0].x1, p[0].y1, p[0].x2, p[0].y2),
            std::make_tuple(K::line, 5, 21, 32, 23, 34));
  EXPECT_EQ(std::tie(p[0].clipLeft, p[0].clipTop, p[0].clipRight, p[0].clipBottom, p[0].clip),
            std::make_tuple(20, 30, 619, 459, true));
  EXPECT_EQ(std::tie(p[1].kind, p[1].colour, p[1].x1, p[1].y1, p[1].x2, p[1].y2),
            std::make_tuple(K::bar, 7, 25, 36, 27, 38));
  EXPECT_EQ(std::tie(p[2].kind, p[2].colour, p[2].x1, p[2].y2, p[2].clip),
            std::make_tuple(K::rectangle, 5, 0, 479, false));
  closegraph();
  restartGraphics();
  EXPECT_TRUE(drawnPrimitives().empty());
}

// The same drawing of every kind, texts included, once recorded and once not.
void drawOneOfEach() {
  setcolor(3);
  line(10, 10, 200, 120);
  bar(30, 40, 60, 70);
  rectangle(5, 5, 300, 200);
  settextstyle(simplexFont.number, 0, 2);
  outtextxy(50, 150, "Tracé é");
}

TEST_F(GraphicsTest, WithoutRecordingTheScreenIsTheSameAndTheListStaysEmpty) {
  startVga();
  drawOneOfEach();
  const Framebuffer recorded = screen().pixels;
  ASSERT_EQ(drawnPrimitives().size(), 4u);

  setPrimitiveRecording(false);
  EXPECT_TRUE(drawnPrimitives().empty());
  resetGraphics();  // the switch is the program's: a reset of the device keeps it
  startVga();
  drawOneOfEach();
  EXPECT_EQ(screen().pixels, recorded);
  EXPECT_TRUE(drawnPrimitives().empty());

  setPrimitiveRecording(true);
  restartGraphics();
  drawOneOfEach();
  EXPECT_EQ(drawnPrimitives().size(), 4u);
}

// A filter that keeps everything and counts what it is asked: what the device asks of it.
int filterQuestions = 0;
bool keepAndCount(const Primitive&) {
  ++filterQuestions;
  return true;
}

TEST_F(GraphicsTest, WithAFilterLinesBeyondItsSureReachAreLeftOutUnasked) {
  startVga();
  setviewport(100, 100, 300, 250, true);
  setPrimitiveFilter(keepAndCount);
  filterQuestions = 0;
  // Viewport coordinates: the clipping is 0 to 200 across, 0 to 150 down.
  lineFromReals(-2.5, 10, -2.5, 90);     // left of it by 2.5: left out
  lineFromReals(-2, 10, -1.5, 90);       // by 2 and 1.5 only: the filter decides
  lineFromReals(10, 152.1, 150, 152.5);  // below by 2.1 and 2.5: left out
  lineFromReals(10, 151, 150, 160);      // by 1 at one end: the filter decides
  lineFromReals(203, 5, -3, 5);          // across the clipping: the filter decides
  EXPECT_EQ(filterQuestions, 3);
  ASSERT_EQ(drawnPrimitives().size(), 3u);
  EXPECT_TRUE(isHiddenBox(205, 0, 400, 100));
  EXPECT_FALSE(isHiddenBox(202, 0, 400, 100));
  // Without a filter every line is recorded and no box is hidden.
  setPrimitiveFilter(nullptr);
  lineFromReals(-2.5, 10, -2.5, 90);
  EXPECT_EQ(drawnPrimitives().size(), 4u);
  EXPECT_FALSE(isHiddenBox(205, 0, 400, 100));
  // Without recording any box beyond the clipping is.
  setPrimitiveRecording(false);
  EXPECT_TRUE(isHiddenBox(201, 0, 400, 100));
  setPrimitiveRecording(true);
}

// The texts a graphics screen shows in words, for the web page's text beside its canvas: kept
// in order whether or not primitives are recorded, forgotten when graphics start again.
TEST_F(GraphicsTest, WrittenTextsAreKeptInOrderUntilTheNextStart) {
  startVga();
  drawOneOfEach();
  outtextxy(50, 170, "± OX");
  const std::string first = utf8ToCp437("Tracé é");
  const std::string second = utf8ToCp437("± OX");
  const std::vector<std::string_view> expected = {first, second};
  EXPECT_EQ(writtenTexts(), expected);
  setPrimitiveRecording(false);
  restartGraphics();
  EXPECT_TRUE(writtenTexts().empty());
  drawOneOfEach();
  outtextxy(50, 170, "± OX");
  EXPECT_EQ(writtenTexts(), expected);
  setPrimitiveRecording(true);
  closegraph();
  outtextxy(0, 0, "hors du mode graphique");
  EXPECT_EQ(writtenTexts(), expected);
}

TEST_F(GraphicsTest, ACopyOfTheListKeepsItsTextsAfterTheNextStart) {
  startVga();
  drawOneOfEach();
  const std::vector<Primitive> copy = drawnPrimitives();
  restartGraphics();
  settextstyle(simplexFont.number, 0, 2);
  outtextxy(0, 0, "autre texte");
  ASSERT_EQ(copy.back().kind, Primitive::Kind::text);
  EXPECT_EQ(copy.back().text, utf8ToCp437("Tracé é"));
  EXPECT_EQ(drawnPrimitives().back().text, "autre texte");
}

TEST_F(GraphicsTest, ARefusedRegistrationFailsOnceWithItsCode) {
  refuseNextRegistration(&simplexFont);
  EXPECT_LT(registerbgifont(simplexFont), 0);
  EXPECT_EQ(graphresult(), grInvalidFont);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(registerbgifont(simplexFont), 6);
  EXPECT_EQ(registerbgifont(simplexFont), 6);  // again, as at every start

  refuseNextRegistration(&egaVgaDriver);
  EXPECT_LT(registerbgidriver(egaVgaDriver), 0);
  EXPECT_EQ(graphresult(), grInvalidDriver);
  EXPECT_GE(registerbgidriver(egaVgaDriver), 0);
}

TEST_F(GraphicsTest, RegistrationIsRefusedInGraphicsMode) {
  startVga();
  EXPECT_EQ(registerbgifont(boldFont), grError);
  EXPECT_EQ(graphresult(), grError);
  closegraph();
  EXPECT_EQ(registerbgifont(boldFont), 10);
}

TEST_F(GraphicsTest, GraphicsDoesNotStartWithoutAdapterOrDriver) {
  int driver = 0;
  int mode = 0;
  initgraph(driver, mode, " ");
  EXPECT_EQ(graphresult(), grInvalidDriver);  // the driver was never registered
  EXPECT_EQ(screen().mode, ScreenMode::text);

  ASSERT_GE(registerbgidriver(egaVgaDriver), 0);
  refuseNextAdapterDetection();
  driver = 0;
  initgraph(driver, mode, " ");
  EXPECT_EQ(graphresult(), grNotDetected);
  EXPECT_EQ(driver, grNotDetected);
  EXPECT_EQ(screen().mode, ScreenMode::text);

  driver = 0;
  initgraph(driver, mode, " ");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(screen().mode, ScreenMode::graphics);
}

TEST_F(GraphicsTest, ClosegraphGivesBackAClearedTextScreen) {
  screen().cell(5, 5) = TextCell{'A', 0x1E};
  screen().cursorColumn = 40;
  startVga();
  line(0, 0, 10, 10);
  closegraph();
  EXPECT_EQ(screen().mode, ScreenMode::text);
  for (const TextCell& c : screen().cells) ASSERT_EQ(c, TextCell{});
  EXPECT_EQ(std::make_pair(screen().cursorColumn, screen().cursorRow), std::make_pair(1, 1));

  // Drawing now does nothing, and says why.
  screen().pixels.fill(0);
  line(0, 0, 10, 10);
  bar(0, 0, 10, 10);
  EXPECT_TRUE(litPixels().empty());
  EXPECT_EQ(graphresult(), grNoInitGraph);
  screen().cell(1, 1) = TextCell{'B', 0x07};
  closegraph();  // already closed: the text screen is left alone
  EXPECT_EQ(screen().cell(1, 1).code, 'B');
}

TEST_F(GraphicsTest, ErrorMessagesAreFrenchLines) {
  EXPECT_EQ(grapherrormsg(grOk), "Pas d'erreur");
  EXPECT_EQ(grapherrormsg(grInvalidFont), "Police de caractères invalide");
  EXPECT_EQ(grapherrormsg(grNotDetected), "Carte graphique non détectée");
  EXPECT_EQ(grapherrormsg(-99), "Erreur graphique -99");
}

}  // namespace
