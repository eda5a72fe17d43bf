// The device's primitives written as SVG, streamed, in drawing order: what cannot show is left
// out and runs of segments of one colour share a path.
#include "export/figure_svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string>
#include <tuple>

#include "export/figure_view.h"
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
    if (p.clip && primitiveCanShow(p)) {
      numbers.try_emplace(clipOf(p), static_cast<int>(numbers.size()));
    }
  }
  return numbers;
}

// A long run is cut into paths of this many segments, so that no line of the file grows long.
constexpr int segmentsPerPath = 256;

class SvgWriter {
 public:
  SvgWriter(std::ostream& out, const std::vector<Primitive>& primitives)
      : out_(out), clips_(clipNumbers(primitives)) {}

  void clipPathDefinitions() {
    if (clips_.empty()) return;
    out_ << "<defs>\n";
    for (const auto& [rectangle, number] : clips_) {
      const auto [left, top, right, bottom] = rectangle;
      out_ << "<clipPath id=\"roteval-clip" << number << "\"><rect x=\"" << left << "\" y=\"" << top
           << "\" width=\"" << std::max(0, right - left + 1) << "\" height=\""
           << std::max(0, bottom - top + 1) << "\"/></clipPath>\n";
    }
    out_ << "</defs>\n";
  }

  void primitive(const Primitive& p) {
    switch (p.kind) {
      case Primitive::Kind::line:
        joinPath(p);
        segment(p.x1, p.y1, p.x2, p.y2);
        break;
      case Primitive::Kind::rectangle:
        // The four sides as separate subpaths, so that a flat or one-pixel rectangle still shows.
        joinPath(p);
        segment(p.x1, p.y1, p.x2, p.y1);
        segment(p.x2, p.y1, p.x2, p.y2);
        segment(p.x2, p.y2, p.x1, p.y2);
        segment(p.x1, p.y2, p.x1, p.y1);
        break;
      case Primitive::Kind::bar:
        closePath();
        bar(p);
        break;
      case Primitive::Kind::text:
        closePath();
        text(p);
        break;
    }
  }

  void closePath() {
    if (!pathOpen_) return;
    writeSegments();
    out_ << "\" stroke=\"" << paletteColourText(pathColour_) << '"';
    clipAttribute(pathClip_);
    out_ << "/>\n";
    pathOpen_ = false;
  }

 private:
  // The clip path's number, or −1 for none.
  int clipNumberOf(const Primitive& p) const { return p.clip ? clips_.at(clipOf(p)) : -1; }

  void clipAttribute(int number) {
    if (number >= 0) out_ << " clip-path=\"url(#roteval-clip" << number << ")\"";
  }

  // Continues the open path when it has the primitive's colour and clipping, else starts one.
  void joinPath(const Primitive& p) {
    const int clip = clipNumberOf(p);
    if (pathOpen_ && pathColour_ == p.colour && pathClip_ == clip &&
        pathSegments_ < segmentsPerPath) {
      return;
    }
    closePath();
    out_ << "<path d=\"";
    pathOpen_ = true;
    pathColour_ = p.colour;
    pathClip_ = clip;
    pathSegments_ = 0;
  }

  // A pixel's centre, written at `at`: the stroke of width 1 around it covers exactly that
  // pixel. Returns the end of the text.
  static char* centre(char* at, char* last, int v) {
    // v + 0.5 written exactly: "-0.5" for −1, "-1.5" for −2.
    const bool negative = v < 0;
    const long long whole = negative ? -static_cast<long long>(v) - 1 : v;
    if (negative) *at++ = '-';
    at = std::to_chars(at, last, whole).ptr;
    *at++ = '.';
    *at++ = '5';
    return at;
  }

  // One subpath from pixel (x1, y1) to pixel (x2, y2); the square caps cover both end pixels,
  // and a subpath of length zero still leaves its one pixel. Formatted in place and kept with
  // the rest of its path, which goes to the stream at once: a long sweep's figure has thousands
  // of them.
  void segment(int x1, int y1, int x2, int y2) {
    std::array<char, 64> text{};  // four centres of at most 14 characters, and their separators
    char* const last = text.data() + text.size();
    char* at = text.data();
    *at++ = 'M';
    at = centre(at, last, x1);
    *at++ = ' ';
    at = centre(at, last, y1);
    *at++ = 'L';
    at = centre(at, last, x2);
    *at++ = ' ';
    at = centre(at, last, y2);
    segments_.append(text.data(), at);
    ++pathSegments_;
  }

  void writeSegments() {
    out_ << segments_;
    segments_.clear();
  }

  void bar(const Primitive& p) {
    const int left = std::min(p.x1, p.x2), right = std::max(p.x1, p.x2);
    const int top = std::min(p.y1, p.y2), bottom = std::max(p.y1, p.y2);
    out_ << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << right - left + 1
         << "\" height=\"" << bottom - top + 1 << "\" fill=\"" << paletteColourText(p.colour)
         << "\" stroke=\"none\"";
    clipAttribute(clipNumberOf(p));
    out_ << "/>\n";
  }

  // The same strokes as on the screen, then the text itself, transparent and stretched over
  // them so that it can be selected and searched without any font looking like the screen.
  void text(const Primitive& p) {
    const StrokeFont* font = strokeFontByNumber(p.font);
    if (font == nullptr) return;
    out_ << "<g stroke=\"" << paletteColourText(p.colour) << '"';
    clipAttribute(clipNumberOf(p));
    out_ << '>';
    const std::vector<TextSegment> strokes = strokeTextSegments(*font, p.size, p.text);
    if (!strokes.empty()) {
      out_ << "<path d=\"";
      for (const TextSegment& s : strokes)
        segment(p.x1 + s.x1, p.y1 + s.y1, p.x1 + s.x2, p.y1 + s.y2);
      writeSegments();
      out_ << "\"/>";
    }
    const int width = strokeTextWidth(*font, p.size, p.text);
    const int height = strokeTextHeight(*font, p.size);
    if (width > 0 && height > 0) {
      out_ << "<text x=\"" << p.x1 << "\" y=\"" << shortestDecimal(p.y1 + 0.8 * height)
           << "\" font-size=\"" << height << "\" textLength=\"" << width
           << "\" lengthAdjust=\"spacingAndGlyphs\" font-family=\"sans-serif\" fill=\"#FFFFFF\" "
              "fill-opacity=\"0\" stroke=\"none\" xml:space=\"preserve\">"
           << escapedMarkup(cp437ToUtf8(p.text)) << "</text>";
    }
    out_ << "</g>\n";
  }

  std::ostream& out_;
  std::string segments_;  // of the path being written, not yet in the stream
  std::map<ClipRectangle, int> clips_;
  bool pathOpen_ = false;
  int pathColour_ = 0;
  int pathClip_ = -1;
  int pathSegments_ = 0;
};

}  // namespace

void writeFigureSvg(std::ostream& out, const std::vector<Primitive>& primitives,
                    const std::string& title) {
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << graphicsWidth << "\" height=\""
      << graphicsHeight << "\" viewBox=\"0 0 " << graphicsWidth << ' ' << graphicsHeight
      << "\">\n<title>" << escapedMarkup(title) << "</title>\n";
  SvgWriter writer(out, primitives);
  writer.clipPathDefinitions();
  out << "<rect class=\"roteval-fond\" width=\"" << graphicsWidth << "\" height=\""
      << graphicsHeight << "\" fill=\"#000000\"/>\n"
      << "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" "
         "shape-rendering=\"crispEdges\">\n";
  for (const Primitive& p : primitives) {
    if (primitiveCanShow(p)) writer.primitive(p);
  }
  writer.closePath();
  out << "</g>\n</svg>\n";
}
