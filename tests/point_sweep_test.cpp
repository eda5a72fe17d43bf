// The sweep over the points: order of the arrows, the torsor at O, the legend, the report rows.
#include "torsor/point_sweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "draw/graphics_start.h"
#include "draw/projection.h"
#include "export/figure_view.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "report/report.h"
#include "tests/support/program_run.h"
#include "torsor/torsor_math.h"
#include "torsor/torsor_state.h"

namespace {

// A torsor along Z at O, its norms as the form computes them, on a fresh graphics screen.
void setUpSweep(Vec3 origin, double zs, double zmo, int count, int step) {
  startMachineWithKeys("");
  TorsorState& s = torsorState;
  s.zoomFactor = 1.0;
  s.origin = origin;
  s.resultant = {0, 0, zs};
  s.resultantNorm = vectorNorm(s.resultant);
  s.momentO = {0, 0, zmo};
  s.momentONorm = roundedNorm(s.momentO);
  s.pointCount = static_cast<std::int16_t>(count);
  s.step = static_cast<std::int16_t>(step);
  startGraphics();
}

std::vector<Primitive> linesOf(const std::vector<Primitive>& drawn) {
  std::vector<Primitive> lines;
  for (const Primitive& p : drawn) {
    if (p.kind == Primitive::Kind::line) lines.push_back(p);
  }
  return lines;
}

std::vector<Primitive> textsOf(const std::vector<Primitive>& drawn) {
  std::vector<Primitive> texts;
  for (const Primitive& p : drawn) {
    if (p.kind == Primitive::Kind::text) texts.push_back(p);
  }
  return texts;
}

// The colours of the arrows in drawing order, one letter per arrow (three lines each):
// g green resultant at O, w grey moment at O, r red moment at I, c cyan resultant at I.
std::string arrowColours(const std::vector<Primitive>& drawn) {
  const std::vector<Primitive> lines = linesOf(drawn);
  std::string colours;
  for (std::size_t i = 0; i < lines.size(); i += 3) {
    switch (lines[i].colour) {
      case 2: colours += 'g'; break;
      case 7: colours += 'w'; break;
      case 4: colours += 'r'; break;
      case 3: colours += 'c'; break;
      default: colours += '?';
    }
  }
  return colours;
}

struct SweepCase {
  const char* name;
  Vec3 origin;
  double zs, zmo;
  int count, step;
  const char* arrows;
  bool legend;
};

const SweepCase sweepCases[] = {
    {"N = 1: the torsor at O during the third point", {0, 0, -50}, 40, 30, 1, 10, "rcrcgwrc", true},
    {"N = 2", {0, 0, -50}, 40, 30, 2, 10, "rcrcrcgwrcrc", true},
    {"N = 0: no index 1, so nothing at O", {0, 0, -50}, 40, 30, 0, 10, "rc", true},
    {"N negative: nothing at all", {0, 0, -50}, 40, 30, -1, 10, "", false},
    {"step 0: every point at I = (0, 0, 0)", {0, 0, -50}, 40, 30, 1, 0, "rcrcgwrc", true},
    {"no resultant: only moments", {0, 0, -50}, 0, 30, 1, 10, "rrwr", true},
    {"moment at O below 0.5 N.m gets no arrow", {0, 20, -50}, 40, 0.4, 1, 10, "rcrcgrc", true},
    {"no moment at I = O", {0, 0, 0}, 40, 0, 1, 10, "rccgrc", true},
};

TEST(PointSweep, DrawsTheArrowsInTheirOrder) {
  for (const SweepCase& c : sweepCases) {
    SCOPED_TRACE(c.name);
    setUpSweep(c.origin, c.zs, c.zmo, c.count, c.step);
    sweepPoints();
    const std::vector<Primitive>& drawn = drawnPrimitives();
    EXPECT_EQ(arrowColours(drawn), c.arrows);
    EXPECT_EQ(textsOf(drawn).size(), c.legend ? 4u : 0u);
    if (c.legend) {
      EXPECT_EQ(drawn.back().kind, Primitive::Kind::text);
    }
    EXPECT_FALSE(torsorState.shiftResultant);
  }
}

TEST(PointSweep, PlacesEachArrowAtItsPoint) {
  setUpSweep({0, 0, -50}, 40, 30, 1, 10);
  sweepPoints();
  const std::vector<Primitive> lines = linesOf(drawnPrimitives());
  ASSERT_EQ(lines.size(), 24u);
  // Shafts start at the projected start points: I = (10 i, 0, 0), O = (0, 0, -50).
  const struct {
    std::size_t arrow;
    double x, z;
    int shift;
  } starts[] = {{0, -10, 0, 0}, {1, -10, 0, 0}, {2, 0, 0, 0}, {4, 0, -50, 2},
                {5, 0, -50, 0}, {6, 10, 0, 0},  {7, 10, 0, 0}};
  for (const auto& start : starts) {
    SCOPED_TRACE(testing::Message() << "arrow " << start.arrow);
    const Primitive& shaft = lines[start.arrow * 3];
    EXPECT_EQ(shaft.x1, 319 + static_cast<int>(projectX(start.x, 0)) + start.shift);
    EXPECT_EQ(shaft.y1, 239 + static_cast<int>(projectY(start.x, 0, start.z)));
  }
  // The resultant at O is vertical, 40 pixels long, moved 2 pixels right of the moment.
  EXPECT_EQ(lines[12].x2, 321);
  EXPECT_EQ(lines[12].y2, 249);
  EXPECT_EQ(lines[15].x2, 319);
  EXPECT_EQ(lines[15].y2, 259);
}

TEST(PointSweep, WritesTheLegendAtTheLastPoint) {
  setUpSweep({0, 0, -50}, 40, 30, 1, 10);
  sweepPoints();
  const std::vector<Primitive> texts = textsOf(drawnPrimitives());
  ASSERT_EQ(texts.size(), 4u);
  const struct {
    int colour, y;
    const char* text;
  } legend[] = {
      {2, 10, "Vert  = Résultante Origine (décalée de 2 points)."},
      {7, 30, "Blanc = Moment Origine."},
      {3, 50, "Bleu = Résultante au pt de réduction."},
      {4, 70, "Rouge = Moment au pt de réduction."},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(legend[i].text);
    EXPECT_EQ(texts[i].colour, legend[i].colour);
    EXPECT_EQ(texts[i].x1, 15);
    EXPECT_EQ(texts[i].y1, legend[i].y);
    EXPECT_EQ(texts[i].text, utf8ToCp437(legend[i].text));
    EXPECT_EQ(texts[i].font, 6);
    EXPECT_EQ(texts[i].size, 1);
  }
  EXPECT_NE(texts[0].text.find('\x82'), std::string::npos);
}

TEST(PointSweep, LeavesTheLastPointInTheRecord) {
  // 65535 points: the index must not wrap at 32767, and i × step leaves 16 bits.
  setUpSweep({0, 0, 0}, 0, 0, 32767, 2);
  sweepPoints();
  EXPECT_EQ(torsorState.pointIndex, 32767);
  EXPECT_EQ(torsorState.pointI.x, 65534.0);
  EXPECT_EQ(textsOf(drawnPrimitives()).size(), 4u);
}

TEST(PointSweep, WritesOneReportRowPerPointWhileEnabled) {
  const auto dir = freshTestDirectory();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  setUpSweep({0, 0, -50}, 40, 30, 1, 10);
  torsorState.reportFileName = "KIMVEL0.TXT";
  openReport();
  sweepPoints();
  closeReport();
  const std::string report = fileBytes("KIMVEL0.TXT");
  std::filesystem::current_path(previous);
  // The rows follow the eight lines of the header.
  std::size_t headerEnd = 0;
  for (int line = 0; line < 8; ++line) headerEnd = report.find("\r\n", headerEnd) + 2;
  const std::string rows = report.substr(headerEnd);
  const std::string expected = utf8ToCp437(
      "│ I (0, 0,  -10)│ Ri:(0, 0,    40)   40 │ Mi:(    0,    -4,    30)    30\r\n"
      "│ I (0, 0,    0)│ Ri:(0, 0,    40)   40 │ Mi:(    0,     0,    30)    30\r\n"
      "│ I (0, 0,   10)│ Ri:(0, 0,    40)   40 │ Mi:(    0,     4,    30)    30\r\n");
  EXPECT_EQ(rows.substr(0, expected.size()), expected);
}

// A primitive as a tuple, so that two lists can be compared whole.
using PrimitiveKey = std::tuple<Primitive::Kind, bool, int, int, int, int, int, int, int, int, int,
                                int, int, std::string_view>;
std::vector<PrimitiveKey> keysOf(const std::vector<Primitive>& list) {
  std::vector<PrimitiveKey> keys;
  for (const Primitive& p : list) {
    keys.emplace_back(p.kind, p.clip, p.colour, p.x1, p.y1, p.x2, p.y2, p.font, p.size, p.clipLeft,
                      p.clipTop, p.clipRight, p.clipBottom, p.text);
  }
  return keys;
}

// Arrows that cannot show are left out before their roundings, without recording and when
// recording through the export's filter: the screen must come out the same, at the edges, far
// off, zoomed in and out, and with huge torsors, and the filtered list must be what the filter
// keeps of the whole list.
TEST(PointSweep, LeavingOutWhatCannotShowChangesNeitherPixelsNorTheFilteredList) {
  const struct {
    double zs, zmo;
    int count, step;
    double zoom;
  } cases[] = {
      {40, 30, 300, 3, 1.0},  {40, 30, 2000, 1, 2.5},   {4000, -3000, 200, 25, 1.0},
      {-40, 30, 500, 7, 0.3}, {1.5e10, 30, 3, 10, 1.0}, {3, 1e6, 50, 40, 7.0},
      {300, 30, 40, 11, 1.0},  // an upright resultant 5 pixels off the left edge, its head 10 wide
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Zs " << c.zs << ", N " << c.count << ", zoom " << c.zoom);
    const auto draw = [&](bool recording, PrimitiveFilter filter) {
      setPrimitiveRecording(recording);
      setPrimitiveFilter(filter);
      setUpSweep({0, 0, -50}, c.zs, c.zmo, c.count, c.step);
      torsorState.zoomFactor = c.zoom;
      sweepPoints();
    };
    draw(true, nullptr);
    const decltype(Screen::pixels) everything = screen().pixels;
    std::vector<Primitive> kept;
    for (const Primitive& p : drawnPrimitives()) {
      if (primitiveCanShow(p)) kept.push_back(p);
    }
    draw(true, primitiveCanShow);
    EXPECT_TRUE(screen().pixels == everything);
    EXPECT_EQ(drawnPrimitives().size(), kept.size());
    EXPECT_TRUE(keysOf(drawnPrimitives()) == keysOf(kept));
    draw(false, nullptr);
    EXPECT_TRUE(screen().pixels == everything);
  }
  setPrimitiveRecording(true);
  setPrimitiveFilter(nullptr);
}

}  // namespace
