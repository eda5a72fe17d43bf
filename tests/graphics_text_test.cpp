// Stroked text on the graphics device: text styles, placement through the viewport, clipping.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/stroke_font.h"
#include "tests/support/graphics_fixture.h"

namespace {

class GraphicsTextTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    startVga();
  }

  // What the strokes of the text give when drawn one by one as lines at (x, y) on the screen.
  static Pixels strokePixels(const StrokeFont& font, int size, const std::string& cp437, int x,
                             int y) {
    restartGraphics();
    for (const TextSegment& s : strokeTextSegments(font, size, cp437)) {
      line(x + s.x1, y + s.y1, x + s.x2, y + s.y2);
    }
    return litPixels();
  }
};

struct TextCase {
  const StrokeFont* font;
  int size;
  const char* utf8;
};

TEST_F(GraphicsTextTest, TextIsDrawnByItsStrokesFromItsTopLeftCornerInTheViewport) {
  const TextCase cases[] = {{&simplexFont, 1, "évalué en plusieurs points sur ± OX"},
                            {&sansSerifFont, 4, "évalué ±"},
                            {&boldFont, 4, "    R O T E V A L"}};
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::string cp437 = utf8ToCp437(c.utf8);
    const Pixels expected = strokePixels(*c.font, c.size, cp437, 51, 259);
    ASSERT_FALSE(expected.empty());

    restartGraphics();
    setviewport(20, 20, 619, 459, true);
    setcolor(5);
    settextstyle(c.font->number, 0, c.size);
    outtextxy(31, 239, c.utf8);
    EXPECT_EQ(litPixels(), expected);
    EXPECT_EQ(screen().pixel(expected.begin()->first, expected.begin()->second), 5);

    ASSERT_EQ(drawnPrimitives().size(), 1u);
    const Primitive& p = drawnPrimitives().front();
    EXPECT_EQ(p.kind, Primitive::Kind::text);
    EXPECT_EQ(std::make_tuple(p.colour, p.x1, p.y1, p.font, p.size, p.text),
              std::make_tuple(5, 51, 259, c.font->number, c.size, cp437));
    EXPECT_EQ(p.x2 - p.x1, strokeTextWidth(*c.font, c.size, cp437));
    EXPECT_EQ(p.y2 - p.y1, strokeTextHeight(*c.font, c.size));
  }
}

TEST_F(GraphicsTextTest, AccentedLettersAndPlusMinusAreDrawn) {
  for (const char* utf8 : {"é", "±"}) {
    SCOPED_TRACE(utf8);
    restartGraphics();
    settextstyle(6, 0, 1);
    outtextxy(100, 100, utf8);
    EXPECT_FALSE(litPixels().empty());
  }
}

TEST_F(GraphicsTextTest, TextIsCutAtTheViewportEdge) {
  const std::string cp437 = utf8ToCp437("TORSEUR");
  Pixels expected;
  for (const auto& p : strokePixels(sansSerifFont, 4, cp437, 0, 0)) {
    if (p.first >= 10 && p.second >= 10) expected.insert(p);
  }
  restartGraphics();
  setviewport(10, 10, 639, 479, true);
  settextstyle(3, 0, 4);
  outtextxy(-10, -10, "TORSEUR");
  EXPECT_EQ(litPixels(), expected);
}

TEST_F(GraphicsTextTest, ABadTextStyleIsRefusedAndTheLastOneKept) {
  outtextxy(10, 10, "x");  // no style chosen yet: nothing to draw with
  EXPECT_TRUE(litPixels().empty());
  EXPECT_TRUE(drawnPrimitives().empty());

  settextstyle(6, 0, 1);
  settextstyle(4, 0, 4);
  EXPECT_EQ(graphresult(), grInvalidFontNum);
  settextstyle(6, 1, 4);  // vertical text is not offered
  EXPECT_EQ(graphresult(), grError);
  outtextxy(10, 10, "x");
  EXPECT_EQ(std::make_pair(drawnPrimitives().back().font, drawnPrimitives().back().size),
            std::make_pair(6, 1));

  closegraph();
  resetGraphics();
  registerbgidriver(egaVgaDriver);
  registerbgifont(simplexFont);
  restartGraphics();
  settextstyle(10, 0, 4);  // a known font that was not registered
  EXPECT_EQ(graphresult(), grInvalidFont);

  settextstyle(6, 0, 25);  // sizes stop at 10
  outtextxy(0, 0, "x");
  EXPECT_EQ(drawnPrimitives().back().size, 10);
}

}  // namespace
