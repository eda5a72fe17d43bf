// The exported SVG figure: one element per primitive of the device, in order, with the same
// endpoints and colours, and pixels that the device's own line rule draws again exactly.
#include "export/figure_svg.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "export/figure_export.h"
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

// Each primitive has its element, in the same order, with its endpoints, colour and clipping.
void expectElementsArePrimitives(const ParsedSvg& svg, const std::vector<Primitive>& primitives) {
  ASSERT_EQ(svg.elements.size(), primitives.size());
  for (std::size_t i = 0; i < primitives.size(); ++i) {
    const Primitive& p = primitives[i];
    const SvgElement& e = svg.elements[i];
    SCOPED_TRACE("primitive " + std::to_string(i));
    EXPECT_EQ(e.colour, p.colour);
    ASSERT_EQ(e.clip.has_value(), p.clip);
    if (p.clip) {
      const ClipBox& box = svg.clips.at(*e.clip);
      EXPECT_EQ(box.left, p.clipLeft);
      EXPECT_EQ(box.top, p.clipTop);
      EXPECT_EQ(box.left + box.width - 1, p.clipRight);
      EXPECT_EQ(box.top + box.height - 1, p.clipBottom);
    }
    switch (p.kind) {
      case Primitive::Kind::line:
        ASSERT_EQ(e.kind, SvgElement::Kind::path);
        EXPECT_EQ(e.segments, (std::vector<TextSegment>{{p.x1, p.y1, p.x2, p.y2}}));
        break;
      case Primitive::Kind::rectangle:
        ASSERT_EQ(e.kind, SvgElement::Kind::path);
        EXPECT_EQ(e.segments, (std::vector<TextSegment>{{p.x1, p.y1, p.x2, p.y1},
                                                        {p.x2, p.y1, p.x2, p.y2},
                                                        {p.x2, p.y2, p.x1, p.y2},
                                                        {p.x1, p.y2, p.x1, p.y1}}));
        break;
      case Primitive::Kind::bar:
        ASSERT_EQ(e.kind, SvgElement::Kind::bar);
        EXPECT_EQ(e.left, std::min(p.x1, p.x2));
        EXPECT_EQ(e.top, std::min(p.y1, p.y2));
        EXPECT_EQ(e.left + e.width - 1, std::max(p.x1, p.x2));
        EXPECT_EQ(e.top + e.height - 1, std::max(p.y1, p.y2));
        break;
      case Primitive::Kind::text: {
        ASSERT_EQ(e.kind, SvgElement::Kind::text);
        EXPECT_EQ(e.text, xmlEscaped(cp437ToUtf8(p.text)));
        std::vector<TextSegment> strokes;
        for (const TextSegment& s : strokeTextSegments(*strokeFontByNumber(p.font), p.size, p.text))
          strokes.push_back({p.x1 + s.x1, p.y1 + s.y1, p.x1 + s.x2, p.y1 + s.y2});
        EXPECT_EQ(e.segments, strokes);
        break;
      }
    }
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

  const ParsedSvg svg = parseSvg(figureSvg(primitives, "Figure"));
  expectElementsArePrimitives(svg, primitives);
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
  startFigureExport(dir / "figures");
  // O = (0, 20, -50), Zs = 40, Zmo = 30, N = 3, step 10, no report; then the end of the run.
  const ProgramRun run =
      runProgramWithKeys(" 0\r20\r-50\r40\r30\r3\r10\rNN NN ", dir, exportFinishedDrawing);
  ASSERT_EQ(run.status, 0) << run.message;
  const RecordedScreen* drawing = finishedDrawing(run);
  ASSERT_NE(drawing, nullptr);

  const std::string svg = fileBytes(dir / "figures" / "KIMVEL0-zoom1.00.svg");
  ASSERT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  const ParsedSvg parsed = parseSvg(svg);
  expectElementsArePrimitives(parsed, drawing->primitives);
  replayOnDevice(parsed);
  EXPECT_TRUE(screen().pixels == drawing->screen.pixels);
}

}  // namespace
