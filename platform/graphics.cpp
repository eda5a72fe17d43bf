// The graphics device: registrations, graphics mode on and off, settings, drawing through the
// viewport, error codes and the list of what was drawn.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/cp437.h"
#include "platform/raster.h"
#include "platform/screen.h"

const GraphicsDriver egaVgaDriver{"EGA/VGA"};

namespace {

constexpr int highestColour = 15;
constexpr int emptyFill = 0;  // fills in the background colour
constexpr int solidFill = 1;
constexpr int horizontalText = 0;
constexpr int smallestTextSize = 1;
constexpr int largestTextSize = 10;

struct Viewport {
  int left = 0, top = 0, right = graphicsWidth - 1, bottom = graphicsHeight - 1;
  bool clip = true;
};

// Everything initgraph sets back to its default.
struct Settings {
  int colour = highestColour;
  int background = 0;
  int fillPattern = solidFill;
  int fillColour = highestColour;
  Viewport viewport;
  ClipRect shown = wholeScreen();    // what the viewport lets be painted, on the screen
  const StrokeFont* font = nullptr;  // no stroked font is chosen until settextstyle
  int textSize = smallestTextSize;
};

struct Device {
  bool driverRegistered = false;
  std::vector<const StrokeFont*> fonts;  // registered
  std::vector<const void*> refusals;     // armed by the test hook, one use each
  bool refuseAdapter = false;
  bool active = false;
  int lastError = grOk;
  Settings settings;
  std::vector<Primitive> primitives;
  std::vector<std::string_view> texts;  // held by keptText
};

Device device;

// Outside the device: resetGraphics leaves it as the program set it.
bool recordingPrimitives = true;
PrimitiveFilter primitiveFilter = nullptr;

// The texts of text primitives, each stored once: node-based, so the views stay valid while
// the set grows. A run draws a few distinct texts per drawing.
std::string_view keptText(std::string_view text) {
  static std::unordered_set<std::string> texts;
  return *texts.emplace(text).first;
}

int fail(int code) {
  device.lastError = code;
  return code;
}

bool consumeRefusal(const void* item) {
  auto it = std::find(device.refusals.begin(), device.refusals.end(), item);
  if (it == device.refusals.end()) return false;
  device.refusals.erase(it);
  return true;
}

bool isRegistered(const StrokeFont* font) {
  return std::find(device.fonts.begin(), device.fonts.end(), font) != device.fonts.end();
}

// Settings and drawing need graphics mode; without it they change nothing.
bool requireGraphics() {
  if (!device.active) fail(grNoInitGraph);
  return device.active;
}

bool isColour(int c) { return c >= 0 && c <= highestColour; }

// The adapter check of initgraph: grOk, or why graphics mode cannot start.
int adapterFailure(int driver) {
  if (device.refuseAdapter) {
    device.refuseAdapter = false;
    return grNotDetected;
  }
  if (driver != 0 && driver != vgaDriverNumber) return grInvalidDriver;
  // The driver is never loaded from a file: without its registration there is none.
  if (!device.driverRegistered) return grInvalidDriver;
  return grOk;
}

// Viewport coordinates to the whole screen, saturated so that far-off points stay far off.
int absoluteX(int x) {
  return saturatedCoordinate(std::int64_t{device.settings.viewport.left} + x);
}
int absoluteY(int y) { return saturatedCoordinate(std::int64_t{device.settings.viewport.top} + y); }

ClipRect clipRect() { return device.settings.shown; }

// Adds a primitive to the list when recording is on; the viewport in force is its clipping.
void record(Primitive p) {
  if (!recordingPrimitives) return;
  const Viewport& v = device.settings.viewport;
  p.clipLeft = v.left;
  p.clipTop = v.top;
  p.clipRight = v.right;
  p.clipBottom = v.bottom;
  p.clip = v.clip;
  if (primitiveFilter != nullptr && !primitiveFilter(p)) return;
  device.primitives.push_back(p);
}

Primitive shape(Primitive::Kind kind, int colour, int x1, int y1, int x2, int y2) {
  Primitive p{};
  p.kind = kind;
  p.colour = colour;
  p.x1 = x1;
  p.y1 = y1;
  p.x2 = x2;
  p.y2 = y2;
  return p;
}

void drawLine(int x1, int y1, int x2, int y2) noexcept {
  rasterLine(screen(), x1, y1, x2, y2, clipRect(),
             static_cast<std::uint8_t>(device.settings.colour));
}

// How far beyond the clipping a line must lie for the device to leave it out unseen: any
// distance when nothing is recorded, beyond the filter's sure reach when one is set, and never
// when every primitive is recorded.
std::optional<double> leftOutBeyond() {
  if (!recordingPrimitives) return 0.0;
  if (primitiveFilter != nullptr) return filterSureReach;
  return std::nullopt;
}

// Whether both points lie beyond the same side of the clipping by more than `reach`;
// not-a-number never does.
bool bothOutsideClip(double x1, double y1, double x2, double y2, double reach) {
  const ClipRect& c = device.settings.shown;
  const double left = c.left - reach, right = c.right + reach;
  const double top = c.top - reach, bottom = c.bottom + reach;
  return (x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) ||
         (y1 > bottom && y2 > bottom);
}

}  // namespace

void resetGraphics() { device = Device{}; }

int registerbgidriver(const GraphicsDriver& driver) {
  if (device.active) return fail(grError);
  if (consumeRefusal(&driver) || &driver != &egaVgaDriver) return fail(grInvalidDriver);
  device.driverRegistered = true;
  return vgaDriverNumber;
}

int registerbgifont(const StrokeFont& font) {
  if (device.active) return fail(grError);
  // Only the program's own fonts exist for the device; they are found again by their number.
  if (consumeRefusal(&font) || strokeFontByNumber(font.number) != &font) {
    return fail(grInvalidFont);
  }
  if (!isRegistered(&font)) device.fonts.push_back(&font);
  return font.number;
}

void refuseNextRegistration(const void* driverOrFont) { device.refusals.push_back(driverOrFont); }

void refuseNextAdapterDetection() { device.refuseAdapter = true; }

void initgraph(int& driver, int& mode, const char* /*path: nothing is loaded from files*/) {
  const int failure = adapterFailure(driver);
  if (failure != grOk) {
    fail(failure);
    driver = failure;  // the driver number tells the failure too
    return;
  }
  driver = vgaDriverNumber;
  mode = vgaHiMode;
  device.active = true;
  device.settings = Settings{};
  device.primitives.clear();
  device.texts.clear();
  Screen& s = screen();
  s.mode = ScreenMode::graphics;
  s.pixels.fill(0);
}

void closegraph() {
  if (!device.active) return;
  device.active = false;
  // The text mode comes back blank in light grey on black; the console keeps its own colours.
  Screen& s = screen();
  s.mode = ScreenMode::text;
  s.cells.fill(TextCell{});
  s.cursorColumn = 1;
  s.cursorRow = 1;
}

int graphresult() {
  const int code = device.lastError;
  device.lastError = grOk;
  return code;
}

std::string grapherrormsg(int code) {
  switch (code) {
    case grOk: return "Pas d'erreur";
    case grNoInitGraph: return "Mode graphique non initialisé";
    case grNotDetected: return "Carte graphique non détectée";
    case grInvalidDriver: return "Pilote graphique invalide";
    case grError: return "Opération graphique refusée";
    case grInvalidFont: return "Police de caractères invalide";
    case grInvalidFontNum: return "Numéro de police invalide";
    default: return "Erreur graphique " + std::to_string(code);
  }
}

int getmaxx() { return graphicsWidth - 1; }
int getmaxy() { return graphicsHeight - 1; }

void setbkcolor(int colour) {
  if (requireGraphics() && isColour(colour)) device.settings.background = colour;
}

void setcolor(int colour) {
  if (requireGraphics() && isColour(colour)) device.settings.colour = colour;
}

void setviewport(int x1, int y1, int x2, int y2, bool clip) {
  if (!requireGraphics()) return;
  if (x1 > x2 || y1 > y2) {
    fail(grError);
    return;
  }
  device.settings.viewport = Viewport{x1, y1, x2, y2, clip};
  device.settings.shown = clip ? intersection({x1, y1, x2, y2}, wholeScreen()) : wholeScreen();
}

void setfillstyle(int pattern, int colour) {
  if (!requireGraphics()) return;
  if ((pattern != emptyFill && pattern != solidFill) || !isColour(colour)) {
    fail(grError);  // the hatched patterns are not part of this device
    return;
  }
  device.settings.fillPattern = pattern;
  device.settings.fillColour = colour;
}

void bar(int x1, int y1, int x2, int y2) {
  if (!requireGraphics()) return;
  const Settings& s = device.settings;
  const int colour = s.fillPattern == emptyFill ? s.background : s.fillColour;
  const Primitive p = shape(Primitive::Kind::bar, colour, absoluteX(x1), absoluteY(y1),
                            absoluteX(x2), absoluteY(y2));
  record(p);
  rasterBar(screen(), p.x1, p.y1, p.x2, p.y2, clipRect(), static_cast<std::uint8_t>(colour));
}

void line(int x1, int y1, int x2, int y2) {
  if (!requireGraphics()) return;
  const Primitive p = shape(Primitive::Kind::line, device.settings.colour, absoluteX(x1),
                            absoluteY(y1), absoluteX(x2), absoluteY(y2));
  record(p);
  drawLine(p.x1, p.y1, p.x2, p.y2);
}

void lineFromReals(double x1, double y1, double x2, double y2) {
  if (!requireGraphics()) return;
  const Viewport& v = device.settings.viewport;
  const double left = v.left;
  const double top = v.top;
  // Most lines of a long sweep are nowhere near the screen.
  const std::optional<double> reach = leftOutBeyond();
  if (reach && bothOutsideClip(left + x1, top + y1, left + x2, top + y2, *reach)) return;
  if (recordingPrimitives) {
    const WideSegment kept =
        segmentWithin(left + x1, top + y1, left + x2, top + y2, coordinateLimit);
    record(shape(Primitive::Kind::line, device.settings.colour, static_cast<int>(kept.x1),
                 static_cast<int>(kept.y1), static_cast<int>(kept.x2), static_cast<int>(kept.y2)));
  }
  const WideSegment drawn =
      segmentWithin(left + x1, top + y1, left + x2, top + y2, wideCoordinateLimit);
  rasterLine(screen(), drawn.x1, drawn.y1, drawn.x2, drawn.y2, clipRect(),
             static_cast<std::uint8_t>(device.settings.colour));
}

bool isHiddenBox(double left, double top, double right, double bottom) {
  const std::optional<double> reach = leftOutBeyond();
  if (!reach || !device.active) return false;
  const Viewport& v = device.settings.viewport;
  // The corners (left, top) and (right, bottom) are beyond one side when the whole box is.
  return bothOutsideClip(v.left + left, v.top + top, v.left + right, v.top + bottom, *reach);
}

void rectangle(int x1, int y1, int x2, int y2) {
  if (!requireGraphics()) return;
  const Primitive p = shape(Primitive::Kind::rectangle, device.settings.colour, absoluteX(x1),
                            absoluteY(y1), absoluteX(x2), absoluteY(y2));
  record(p);
  drawLine(p.x1, p.y1, p.x2, p.y1);
  drawLine(p.x2, p.y1, p.x2, p.y2);
  drawLine(p.x2, p.y2, p.x1, p.y2);
  drawLine(p.x1, p.y2, p.x1, p.y1);
}

void settextstyle(int font, int direction, int size) {
  if (!requireGraphics()) return;
  if (direction != horizontalText) {
    fail(grError);  // the program writes horizontally only
    return;
  }
  const StrokeFont* chosen = strokeFontByNumber(font);
  if (chosen == nullptr) {
    fail(grInvalidFontNum);
    return;
  }
  if (!isRegistered(chosen)) {
    fail(grInvalidFont);
    return;
  }
  device.settings.font = chosen;
  device.settings.textSize = std::clamp(size, smallestTextSize, largestTextSize);
}

void outtextxy(int x, int y, std::string_view utf8) {
  if (!requireGraphics() || device.settings.font == nullptr) return;
  const StrokeFont& font = *device.settings.font;
  const int size = device.settings.textSize;
  const std::string text = utf8ToCp437(utf8);
  const int left = absoluteX(x);
  const int top = absoluteY(y);
  Primitive p = shape(Primitive::Kind::text, device.settings.colour, left, top,
                      saturatedCoordinate(std::int64_t{left} + strokeTextWidth(font, size, text)),
                      saturatedCoordinate(std::int64_t{top} + strokeTextHeight(font, size)));
  device.texts.push_back(keptText(text));
  if (recordingPrimitives) {
    p.font = font.number;
    p.size = size;
    p.text = device.texts.back();
    record(p);
  }
  // A text is hundreds of short strokes: the screen, clipping and colour are taken once.
  Screen& target = screen();
  const ClipRect clip = clipRect();
  const auto colour = static_cast<std::uint8_t>(device.settings.colour);
  for (const TextSegment& t : strokeTextSegments(font, size, text)) {
    rasterLine(target, saturatedCoordinate(std::int64_t{left} + t.x1),
               saturatedCoordinate(std::int64_t{top} + t.y1),
               saturatedCoordinate(std::int64_t{left} + t.x2),
               saturatedCoordinate(std::int64_t{top} + t.y2), clip, colour);
  }
}

int screenCoordinate(double v) {
  if (std::isnan(v)) return 0;
  const double limit = static_cast<double>(coordinateLimit);
  return static_cast<int>(std::round(std::clamp(v, -limit, limit)));
}

const std::vector<std::string_view>& writtenTexts() { return device.texts; }

const std::vector<Primitive>& drawnPrimitives() { return device.primitives; }

void setPrimitiveRecording(bool on) {
  recordingPrimitives = on;
  if (!on) device.primitives = {};  // gives the memory back
}

void setPrimitiveFilter(PrimitiveFilter keep) { primitiveFilter = keep; }
