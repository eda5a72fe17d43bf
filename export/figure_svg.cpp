// The device's primitives written as SVG, one element per primitive, in drawing order.
#include "export/figure_svg.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "export/markup_text.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/stroke_font.h"

namespace {

using ClipRectangle = std::tuple<int, int, int, int>;

ClipRectangle clipOf(const Primitive& p) {
  return {p.clipLeft, p.clipTop, p.clipRight, p.clipBottom};
}

// The viewport rectangles in force, numbered in order of first use.
std::map<ClipRectangle, int> clipNumbers(const std::vector<Primitive>& primitives) {
  std::map<ClipRectangle, int> numbers;
  for (const Primitive& p : primitives) {
    if (p.clip) numbers.try_emplace(clipOf(p), static_cast<int>(numbers.size()));
  }
  return numbers;
}

// A clip path covers whole pixels: from the left edge of the first to the right edge of the last.
std::string clipPathDefinitions(const std::map<ClipRectangle, int>& numbers) {
  if (numbers.empty()) return {};
  std::string defs = "<defs>\n";
  for (const auto& [rectangle, number] : numbers) {
    const auto [left, top, right, bottom] = rectangle;
    defs += "<clipPath id=\"roteval-clip" + std::to_string(number) + "\"><rect x=\"" +
            std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
            std::to_string(std::max(0, right - left + 1)) + "\" height=\"" +
            std::to_string(std::max(0, bottom - top + 1)) + "\"/></clipPath>\n";
  }
  return defs + "</defs>\n";
}

// A pixel's centre: the stroke of width 1 around it covers exactly that pixel.
std::string centre(int v) { return shortestDecimal(v + 0.5); }

// One subpath from pixel (x1, y1) to pixel (x2, y2); the square caps cover both end pixels,
// and a subpath of length zero still leaves its one pixel.
std::string segmentPath(int x1, int y1, int x2, int y2) {
  return "M" + centre(x1) + " " + centre(y1) + "L" + centre(x2) + " " + centre(y2);
}

std::string clipAttribute(const Primitive& p, const std::map<ClipRectangle, int>& numbers) {
  if (!p.clip) return {};
  return " clip-path=\"url(#roteval-clip" + std::to_string(numbers.at(clipOf(p))) + ")\"";
}

std::string lineElement(const Primitive& p, const std::string& clip) {
  return "<path d=\"" + segmentPath(p.x1, p.y1, p.x2, p.y2) + "\" stroke=\"" +
         paletteColourText(p.colour) + "\"" + clip + "/>\n";
}

std::string barElement(const Primitive& p, const std::string& clip) {
  const int left = std::min(p.x1, p.x2), right = std::max(p.x1, p.x2);
  const int top = std::min(p.y1, p.y2), bottom = std::max(p.y1, p.y2);
  return "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
         std::to_string(right - left + 1) + "\" height=\"" + std::to_string(bottom - top + 1) +
         "\" fill=\"" + paletteColourText(p.colour) + "\" stroke=\"none\"" + clip + "/>\n";
}

// The four sides as separate subpaths, so that a flat or one-pixel rectangle still shows.
std::string rectangleElement(const Primitive& p, const std::string& clip) {
  const std::string d = segmentPath(p.x1, p.y1, p.x2, p.y1) + segmentPath(p.x2, p.y1, p.x2, p.y2) +
                        segmentPath(p.x2, p.y2, p.x1, p.y2) + segmentPath(p.x1, p.y2, p.x1, p.y1);
  return "<path d=\"" + d + "\" stroke=\"" + paletteColourText(p.colour) + "\"" + clip + "/>\n";
}

// The same strokes as on the screen, then the text itself, transparent and stretched over
// them so that it can be selected and searched without any font looking like the screen.
std::string textElement(const Primitive& p, const std::string& clip) {
  const StrokeFont* font = strokeFontByNumber(p.font);
  if (font == nullptr) return {};
  std::string strokes;
  for (const TextSegment& s : strokeTextSegments(*font, p.size, p.text)) {
    strokes += segmentPath(p.x1 + s.x1, p.y1 + s.y1, p.x1 + s.x2, p.y1 + s.y2);
  }
  std::string group = "<g stroke=\"" + paletteColourText(p.colour) + "\"" + clip + ">";
  if (!strokes.empty()) group += "<path d=\"" + strokes + "\"/>";
  const int width = strokeTextWidth(*font, p.size, p.text);
  const int height = strokeTextHeight(*font, p.size);
  if (width > 0 && height > 0) {
    group += "<text x=\"" + std::to_string(p.x1) + "\" y=\"" +
             shortestDecimal(p.y1 + 0.8 * height) + "\" font-size=\"" + std::to_string(height) +
             "\" textLength=\"" + std::to_string(width) +
             "\" lengthAdjust=\"spacingAndGlyphs\" font-family=\"sans-serif\" fill=\"#FFFFFF\" "
             "fill-opacity=\"0\" stroke=\"none\" xml:space=\"preserve\">" +
             escapedMarkup(cp437ToUtf8(p.text)) + "</text>";
  }
  return group + "</g>\n";
}

std::string primitiveElement(const Primitive& p, const std::map<ClipRectangle, int>& numbers) {
  const std::string clip = clipAttribute(p, numbers);
  switch (p.kind) {
    case Primitive::Kind::line: return lineElement(p, clip);
    case Primitive::Kind::bar: return barElement(p, clip);
    case Primitive::Kind::rectangle: return rectangleElement(p, clip);
    case Primitive::Kind::text: return textElement(p, clip);
  }
  return {};
}

}  // namespace

std::string figureSvg(const std::vector<Primitive>& primitives, const std::string& title) {
  const std::string width = std::to_string(graphicsWidth);
  const std::string height = std::to_string(graphicsHeight);
  const auto numbers = clipNumbers(primitives);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" +
                    height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n<title>" +
                    escapedMarkup(title) + "</title>\n" + clipPathDefinitions(numbers) +
                    "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#000000\"/>\n" +
                    "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" "
                    "shape-rendering=\"crispEdges\">\n";
  for (const Primitive& p : primitives) svg += primitiveElement(p, numbers);
  return svg + "</g>\n</svg>\n";
}
