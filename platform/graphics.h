// The graphics device: the classic PC graphics operations over the 640×480, 16-colour
// framebuffer, with the stroked fonts, and the list of primitives drawn since the last initgraph.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stroke_font.h"

// The EGA/VGA driver, program data registered from memory.
struct GraphicsDriver {
  const char* name;
};
extern const GraphicsDriver egaVgaDriver;

// Result codes of graphresult.
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grError = -11;  // a request the device refuses in its present state
inline constexpr int grInvalidFont = -13;
inline constexpr int grInvalidFontNum = -14;

// What initgraph writes back: the driver and mode it found (VGA, 640×480 in 16 colours).
inline constexpr int vgaDriverNumber = 9;
inline constexpr int vgaHiMode = 2;

// Device state back to power-on: nothing registered, no refusals armed, text mode.
void resetGraphics();

// Registration of program data: a negative result (a grXxx code) means refused.
int registerbgidriver(const GraphicsDriver& driver);
int registerbgifont(const StrokeFont& font);
// Test hooks: the next registration of this driver or font is refused; the next initgraph
// finds no adapter.
void refuseNextRegistration(const void* driverOrFont);
void refuseNextAdapterDetection();

// driver 0 detects VGA: driver and mode are written back (VGA, 640×480 16 colours); the screen
// is cleared to black and every setting is at its default. `path` is not used.
void initgraph(int& driver, int& mode, const char* path);
// Back to the text console, with a cleared screen.
void closegraph();
int graphresult();  // the code of the last failure, then grOk again
std::string grapherrormsg(int code);

int getmaxx();  // 639, also inside a viewport
int getmaxy();  // 479
void setbkcolor(int colour);
void setcolor(int colour);
void setviewport(int x1, int y1, int x2, int y2, bool clip);
void setfillstyle(int pattern, int colour);
void bar(int x1, int y1, int x2, int y2);
void line(int x1, int y1, int x2, int y2);
// A line between real points of the viewport, whole numbers held as reals as the drawing
// computes them, however far off: the pixels shown are those of the true line, clipped on its
// course in wide arithmetic. Its primitive has the same ends within ±2^30; an end beyond that
// is recorded where the line crosses ±2^30, so the recorded line keeps its direction.
// Not-a-number counts as 0.
void lineFromReals(double x1, double y1, double x2, double y2);
// True when no line drawn inside the box (viewport coordinates, left ≤ right, top ≤ bottom)
// can change the screen or the list of primitives: it lies wholly outside the clipping, and
// either no primitive is being recorded or a filter is set and the box lies more than
// filterSureReach beyond the clipping. A long sweep leaves out the arrows that cannot show.
bool isHiddenBox(double left, double top, double right, double bottom);
void rectangle(int x1, int y1, int x2, int y2);
void settextstyle(int font, int direction, int size);
// Draws UTF-8 text (turned into code page 437) with its top-left corner at (x, y).
void outtextxy(int x, int y, std::string_view utf8);

// A real screen coordinate as the device takes it: saturated to ±2^30, so that far-off points
// are clipped by the device and never wrap. Not-a-number gives 0.
int screenCoordinate(double v);

// The texts written since the last initgraph, in order, in code page 437, kept whether or not
// primitives are recorded: what a graphics screen says in words, for a display that reads the
// screen out (the web page's text beside its canvas).
const std::vector<std::string_view>& writtenTexts();

// What was drawn since the last initgraph, in order. Coordinates are of the whole screen (the
// viewport's corner added), before clipping; `clip*` is the viewport rectangle in force.
struct Primitive {
  enum class Kind : std::uint8_t { line, bar, rectangle, text };
  Kind kind;
  bool clip;
  int colour;          // the drawing colour; for a bar its fill colour
  int x1, y1, x2, y2;  // a text's box: top-left corner (x1, y1), width x2 − x1, height y2 − y1
  int font = 0, size = 0;  // texts only
  int clipLeft, clipTop, clipRight, clipBottom;
  // Texts only, code page 437. Each distinct text is stored once and kept for the whole run,
  // so that copies of the list stay readable after the next initgraph.
  std::string_view text;
};
// The list is kept for its readers only, the tests and the vector export: a long sweep draws
// hundreds of thousands of primitives. Recording is on from the start and stays as set across
// resetGraphics (the program sets it once, before its run); off, drawnPrimitives() stays empty
// and the screen is drawn just the same.
const std::vector<Primitive>& drawnPrimitives();
void setPrimitiveRecording(bool on);
// Which primitives the list keeps while recording: all (no filter, the default) or those `keep`
// accepts, e.g. only what can still show. Stays as set across resetGraphics, like recording.
// A filter must turn down every line that lies wholly beyond one side of its clipping by more
// than filterSureReach pixels: the device then leaves such lines out without recording them
// or asking the filter (lineFromReals, isHiddenBox), so that the far-off arrows of a long sweep
// cost as little recorded as not. The reach covers a filter's margin of one pixel and the less
// than one pixel a recorded end loses when it is made whole.
using PrimitiveFilter = bool (*)(const Primitive&);
void setPrimitiveFilter(PrimitiveFilter keep);
constexpr double filterSureReach = 2;
