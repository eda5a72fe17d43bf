// The exported SVG figure: what can show of the primitives, in order, with the same endpoints and
// colours, in as few paths as the order allows, and pixels that the device draws again exactly.
#include "export/figure_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "export/figure_export.h"
#include "export/figure_view.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/stroke_font.h"
#include "tests/support/graphics_fixture.h"
#include "tests/support/program_run.h"

namespace {

// What a test reads back from the SVG: a path (a line, the sides of a rectangle or the
// strokes of a text, as pixel endpoints), a filled bar, or a text group.
struct SvgElement {
  enum class Kind { path, bar, text } kind;
  int colour = -1;
  std::vector<TextSegment> segments;             // whole pixels, absolute
  int left = 0, top = 0, width = 0, height = 0;  // bars
  std::string text;                              // texts, UTF-8
  std::optional<int> clip;
};

struct ClipBox {
  int left, top, width, height;
};

struct ParsedSvg {
  std::map<int, ClipBox> clips;
  std::vector<SvgElement> elements;
};

int paletteIndex(const std::string& hex) {
  for (int i = 0; i < 16; ++i) {
    const Rgb c = vgaPalette[static_cast<std::size_t>(i)];
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    if (hex == text) return i;
  }
  ADD_FAILURE() << "not a palette colour: " << hex;
  return -1;
}

// A pixel centre back to its pixel; anything but a whole pixel plus one half is a fault.
int pixelOf(const std::string& centre) {
  const double v = std::stod(centre) - 0.5;
  EXPECT_EQ(v, static_cast<double>(static_cast<int>(v))) << centre << " is not a pixel centre";
  return static_cast<int>(v);
}

std::vector<TextSegment> segmentsOf(const std::string& d) {
  static const std::regex subpath(R"(M(-?[0-9.]+) (-?[0-9.]+)L(-?[0-9.]+) (-?[0-9.]+))");
  std::vector<TextSegment> segments;
  std::size_t covered = 0;
  for (auto it = std::sregex_iterator(d.begin(), d.end(), subpath); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    EXPECT_EQ(static_cast<std::size_t>(m.position(0)), covered) << "stray text in path " << d;
    covered = static_cast<std::size_t>(m.position(0) + m.length(0));
    segments.push_back({pixelOf(m[1]), pixelOf(m[2]), pixelOf(m[3]), pixelOf(m[4])});
  }
  EXPECT_EQ(covered, d.size()) << "stray text in path " << d;
  return segments;
}

std::optional<int> clipOf(const std::ssub_match& m) {
  if (!m.matched) return std::nullopt;
  return std::stoi(m.str());
}

ParsedSvg parseSvg(const std::string& svg) {
  const std::string clip = R"re((?: clip-path="url\(#roteval-clip(\d+)\)")?)re";
  const std::regex clipPath(
      R"re(<clipPath id="roteval-clip(\d+)"><rect x="(-?\d+)" y="(-?\d+)" width="(\d+)" )re"
      R"re(height="(\d+)"/></clipPath>)re");
  const std::regex path(R"re(<path d="([^"]*)" stroke="(#[0-9A-F]{6})")re" + clip + "/>");
  const std::regex bar(R"re(<rect x="(-?\d+)" y="(-?\d+)" width="(\d+)" height="(\d+)" )re"
                       R"re(fill="(#[0-9A-F]{6})" stroke="none")re" +
                       clip + "/>");
  const std::regex text(R"re(<g stroke="(#[0-9A-F]{6})")re" + clip +
                        R"re(>(?:<path d="([^"]*)"/>)?(?:<text [^>]*>([^<]*)</text>)?</g>)re");
  ParsedSvg parsed;
  std::istringstream lines(svg);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, m, clipPath)) {
      parsed.clips[std::stoi(m[1])] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                                       std::stoi(m[5])};
    } else if (std::regex_match(line, m, path)) {
      parsed.elements.push_back({SvgElement::Kind::path,
                                 paletteIndex(m[2]),
                                 segmentsOf(m[1]),
                                 0,
                                 0,
                                 0,
                                 0,
                                 {},
                                 clipOf(m[3])});
    } else if (std::regex_match(line, m, bar)) {
      parsed.elements.push_back({SvgElement::Kind::bar,
                                 paletteIndex(m[5]),
                                 {},
                                 std::stoi(m[1]),
                                 std::stoi(m[2]),
                                 std::stoi(m[3]),
                                 std::stoi(m[4]),
                                 {},
                                 clipOf(m[6])});
    } else if (std::regex_match(line, m, text)) {
      parsed.elements.push_back({SvgElement::Kind::text, paletteIndex(m[1]), segmentsOf(m[3]), 0, 0,
                                 0, 0, m[4], clipOf(m[2])});
    }
  }
  return parsed;
}

std::string xmlEscaped(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string clipText(std::optional<ClipBox> box) {
  if (!box) return "";
  return " clip " + std::to_string(box->left) + " " + std::to_string(box->top) + " " +
         std::to_string(box->left + box->width - 1) + " " +
         std::to_string(box->top + box->height - 1);
}

std::string segmentText(const TextSegment& s) {
  return " " + std::to_string(s.x1) + " " + std::to_string(s.y1) + " " + std::to_string(s.x2) +
         " " + std::to_string(s.y2);
}

// What the SVG draws, in order, one mark a segment of a path, a bar or a text with its strokes.
std::vector<std::string> marksOf(const ParsedSvg& svg) {
  std::vector<std::string> marks;
  for (const SvgElement& e : svg.elements) {
    std::optional<ClipBox> clip;
    if (e.clip) clip = svg.clips.at(*e.clip);
    const std::string common = " colour " + std::to_string(e.colour) + clipText(clip);
    switch (e.kind) {
      case SvgElement::Kind::path:
        for (const TextSegment& s : e.segments)
          marks.push_back("segment" + common + segmentText(s));
        break;
      case SvgElement::Kind::bar:
        marks.push_back("bar" + common +
                        segmentText({e.left, e.top, e.left + e.width - 1, e.top + e.height - 1}));
        break;
      case SvgElement::Kind::text: {
        std::string strokes;
        for (const TextSegment& s : e.segments) strokes += segmentText(s);
        marks.push_back("text" + common + " " + e.text + strokes);
        break;
      }
    }
  }
  return marks;
}

// The same marks from the device's primitives: lines, rectangles' sides, bars (corners in
// order) and texts with their strokes, of the primitives that leave something in the view.
std::vector<std::string> marksOf(const std::vector<Primitive>& primitives) {
  std::vector<std::string> marks;
  for (const Primitive& p : primitives) {
    if (!primitiveCanShow(p)) continue;
    std::optional<ClipBox> clip;
    if (p.clip) {
      clip = ClipBox{p.clipLeft, p.clipTop, p.clipRight - p.clipLeft + 1,
                     p.clipBottom - p.clipTop + 1};
    }
    const std::string common = " colour " + std::to_string(p.colour) + clipText(clip);
    switch (p.kind) {
      case Primitive::Kind::line:
        marks.push_back("segment" + common + segmentText({p.x1, p.y1, p.x2, p.y2}));
        break;
      case Primitive::Kind::rectangle:
        for (const TextSegment& s : {TextSegment{p.x1, p.y1, p.x2, p.y1},
                                     {p.x2, p.y1, p.x2, p.y2},
                                     {p.x2, p.y2, p.x1, p.y2},
                                     {p.x1, p.y2, p.x1, p.y1}}) {
          marks.push_back("segment" + common + segmentText(s));
        }
        break;
      case Primitive::Kind::bar:
        marks.push_back("bar" + common +
                        segmentText({std::min(p.x1, p.x2), std::min(p.y1, p.y2),
                                     std::max(p.x1, p.x2), std::max(p.y1, p.y2)}));
        break;
      case Primitive::Kind::text: {
        std::string strokes;
        for (const TextSegment& s : strokeTextSegments(*strokeFontByNumber(p.font), p.size, p.text))
          strokes += segmentText({p.x1 + s.x1, p.y1 + s.y1, p.x1 + s.x2, p.y1 + s.y2});
        marks.push_back("text" + common + " " + xmlEscaped(cp437ToUtf8(p.text)) + strokes);
        break;
      }
    }
  }
  return marks;
}

// Every primitive that can show has its marks, in the same order, with its endpoints, colour,
// clipping and, for a text, the selectable copy of its text; and paths are joined as far as
// they may be: two paths in a row differ in colour or clipping, unless the first is full.
void expectMarksArePrimitives(const ParsedSvg& svg, const std::vector<Primitive>& primitives) {
  EXPECT_EQ(marksOf(svg), marksOf(primitives));
  for (std::size_t i = 1; i < svg.elements.size(); ++i) {
    const SvgElement& before = svg.elements[i - 1];
    const SvgElement& e = svg.elements[i];
    if (before.kind != SvgElement::Kind::path || e.kind != SvgElement::Kind::path) continue;
    EXPECT_TRUE(before.colour != e.colour || before.clip != e.clip ||
                before.segments.size() == 256u)
        << "paths " << i - 1 << " and " << i << " could be one";
  }
}

// Draws the SVG's elements again with the device, on a fresh machine: each clip path becomes
// the viewport it came from.
void replayOnDevice(const ParsedSvg& svg) {
  startMachineWithKeys("");
  startVga();
  for (const SvgElement& e : svg.elements) {
    int ox = 0, oy = 0;
    if (e.clip) {
      const ClipBox& box = svg.clips.at(*e.clip);
      setviewport(box.left, box.top, box.left + box.width - 1, box.top + box.height - 1, true);
      ox = box.left;
      oy = box.top;
    } else {
      setviewport(0, 0, getmaxx(), getmaxy(), false);
    }
    if (e.kind == SvgElement::Kind::bar) {
      setfillstyle(1, e.colour);
      bar(e.left - ox, e.top - oy, e.left + e.width - 1 - ox, e.top + e.height - 1 - oy);
      continue;
    }
    setcolor(e.colour);
    for (const TextSegment& s : e.segments) line(s.x1 - ox, s.y1 - oy, s.x2 - ox, s.y2 - oy);
  }
}

TEST(FigureSvg, EveryKindOfPrimitiveWithClippingComesBackPixelForPixel) {
  startMachineWithKeys("");
  startVga();
  setcolor(4);
  line(10, 10, 600, 300);
  line(-50, 470, 700, -20);  // crosses the screen, both ends off it
  line(5, 5, 5, 5);
  setviewport(100, 100, 300, 250, true);
  setcolor(14);
  line(-20, 30, 400, 61);  // cut by the viewport on both sides
  rectangle(10, 10, 150, 100);
  rectangle(170, 20, 170, 20);
  setfillstyle(1, 2);
  bar(20, 140, 5, 120);     // corners in reverse order
  bar(190, 130, 260, 200);  // partly outside the viewport
  settextstyle(6, 0, 1);
  setcolor(13);
  outtextxy(50, 20, "Résultante ± <&>");
  setviewport(0, 0, getmaxx(), getmaxy(), false);
  settextstyle(3, 0, 4);
  setcolor(7);
  outtextxy(-10, 430, "Vert  = Résultante");
  settextstyle(10, 0, 1);
  outtextxy(400, 20, "   ");  // blanks: no stroke, still an element
  const std::vector<Primitive> primitives = drawnPrimitives();
  const auto pixels = screen().pixels;

  std::ostringstream out;
  writeFigureSvg(out, primitives, "Figure");
  const ParsedSvg svg = parseSvg(out.str());
  expectMarksArePrimitives(svg, primitives);
  replayOnDevice(svg);
  EXPECT_TRUE(screen().pixels == pixels);
}

// The wait at the end of a drawing: its last primitive is the legend's last text.
const RecordedScreen* finishedDrawing(const ProgramRun& run) {
  const std::string lastLegend = utf8ToCp437("Rouge = Moment au pt de réduction.");
  for (const RecordedScreen& wait : run.waits) {
    if (!wait.primitives.empty() && wait.primitives.back().text == lastLegend) return &wait;
  }
  return nullptr;
}

TEST(FigureSvg, TheProgramsDrawingIsExportedAsTheDevicesPrimitivesAndPixels) {
  const auto dir = freshTestDirectory();
  startFigureExport(dir / "figures", nullptr);
  // O = (0, 20, -50), Zs = 40, Zmo = 30, N = 3, step 10, no report; then the end of the run.
  const ProgramRun run =
      runProgramWithKeys(" 0\r20\r-50\r40\r30\r3\r10\rNN NN ", dir, exportFinishedDrawing);
  ASSERT_EQ(run.status, 0) << run.message;
  const RecordedScreen* drawing = finishedDrawing(run);
  ASSERT_NE(drawing, nullptr);

  const std::string svg = fileBytes(dir / "figures" / "KIMVEL0-zoom1.00.svg");
  ASSERT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  const ParsedSvg parsed = parseSvg(svg);
  expectMarksArePrimitives(parsed, drawing->primitives);
  replayOnDevice(parsed);
  EXPECT_TRUE(screen().pixels == drawing->screen.pixels);
}

}  // namespace
