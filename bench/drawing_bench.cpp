// A whole drawing (axes and sweep) rasterised into the framebuffer, recording off as in the
// program, against its floor: a plain integer Bresenham drawing the same lines, precomputed,
// into the same framebuffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bench/bench_machine.h"
#include "draw/projection.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/stroke_font.h"
#include "torsor/point_sweep.h"

namespace {

// The example's step of 10 cm for the small drawing; 1 cm for the largest sweep.
std::int16_t stepFor(std::int64_t pointCount) { return pointCount < 100 ? 10 : 1; }

// As the program makes it: graphics started afresh, axes, sweep; graphics closed again, as the
// next start needs.
void drawWholeDrawing() {
  drawAxes();
  sweepPoints();
  benchmark::DoNotOptimize(screen().pixels.data());
  closegraph();
}

struct Segment {
  int x1, y1, x2, y2;
  std::uint8_t colour;
};

// Every segment the device rasterises for one drawing, in order: lines, the four sides of the
// rectangle, the strokes of the texts; and the framebuffer the program leaves.
struct Drawing {
  std::vector<Segment> segments;
  decltype(Screen::pixels) pixels;
};

void addPrimitive(std::vector<Segment>& out, const Primitive& p) {
  const auto c = static_cast<std::uint8_t>(p.colour);
  switch (p.kind) {
    case Primitive::Kind::line: out.push_back({p.x1, p.y1, p.x2, p.y2, c}); break;
    case Primitive::Kind::rectangle:
      out.push_back({p.x1, p.y1, p.x2, p.y1, c});
      out.push_back({p.x2, p.y1, p.x2, p.y2, c});
      out.push_back({p.x2, p.y2, p.x1, p.y2, c});
      out.push_back({p.x1, p.y2, p.x1, p.y1, c});
      break;
    case Primitive::Kind::text:
      for (const TextSegment& t : strokeTextSegments(*strokeFontByNumber(p.font), p.size, p.text)) {
        out.push_back({p.x1 + t.x1, p.y1 + t.y1, p.x1 + t.x2, p.y1 + t.y2, c});
      }
      break;
    case Primitive::Kind::bar: break;  // a drawing has none
  }
}

Drawing recordedDrawing(std::int16_t pointCount) {
  startBenchMachine(pointCount, stepFor(pointCount));
  setPrimitiveRecording(true);
  drawAxes();
  sweepPoints();
  Drawing d;
  for (const Primitive& p : drawnPrimitives()) addPrimitive(d.segments, p);
  d.pixels = screen().pixels;
  closegraph();
  setPrimitiveRecording(false);
  return d;
}

// Plain integer Bresenham along the major axis, from the end with the smaller major coordinate
// (so both directions paint alike): the first column on the screen is placed with one
// division, each pixel is kept when it lies on the screen.
void bresenhamAlong(std::uint8_t* pixels, std::int64_t major1, std::int64_t minor1,
                    std::int64_t major2, std::int64_t minor2, std::int64_t majorSize,
                    std::int64_t minorSize, std::int64_t majorStride, std::int64_t minorStride,
                    std::uint8_t colour) {
  if (major1 > major2) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  if (major2 < 0 || major1 >= majorSize) return;
  if (std::max(minor1, minor2) < 0 || std::min(minor1, minor2) >= minorSize) return;
  const std::int64_t d = major2 - major1;
  const std::int64_t a = std::abs(minor2 - minor1);
  const std::int64_t step = minor2 < minor1 ? -1 : 1;
  const std::int64_t from = std::max<std::int64_t>(major1, 0);
  const std::int64_t to = std::min(major2, majorSize - 1);
  // The minor offset after k steps is k·a / d rounded half up: ⌊(2k·a + d) / 2d⌋.
  const std::int64_t n = 2 * (from - major1) * a + d;
  std::int64_t minor = minor1 + (d == 0 ? 0 : step * (n / (2 * d)));
  std::int64_t error = d == 0 ? 0 : n % (2 * d);
  for (std::int64_t m = from; m <= to; ++m) {
    if (minor >= 0 && minor < minorSize) pixels[m * majorStride + minor * minorStride] = colour;
    error += 2 * a;
    if (error >= 2 * d) {
      error -= 2 * d;
      minor += step;
    }
  }
}

void bresenham(std::uint8_t* pixels, const Segment& s) {
  const std::int64_t dx = std::abs(std::int64_t{s.x2} - s.x1);
  const std::int64_t dy = std::abs(std::int64_t{s.y2} - s.y1);
  if (dx >= dy) {
    bresenhamAlong(pixels, s.x1, s.y1, s.x2, s.y2, graphicsWidth, graphicsHeight, 1, graphicsWidth,
                   s.colour);
  } else {
    bresenhamAlong(pixels, s.y1, s.x1, s.y2, s.x2, graphicsHeight, graphicsWidth, graphicsWidth, 1,
                   s.colour);
  }
}

void drawWithBresenham(Screen& s, const std::vector<Segment>& segments) {
  s.pixels.fill(0);
  for (const Segment& segment : segments) bresenham(s.pixels.data(), segment);
  benchmark::DoNotOptimize(s.pixels.data());
}

void ours(benchmark::State& state) {
  startBenchMachine(static_cast<std::int16_t>(state.range(0)), stepFor(state.range(0)));
  setPrimitiveRecording(false);
  for (auto _ : state) drawWholeDrawing();
  setPrimitiveRecording(true);
}

void bresenhamFloor(benchmark::State& state) {
  const Drawing drawing = recordedDrawing(static_cast<std::int16_t>(state.range(0)));
  static Screen target;
  drawWithBresenham(target, drawing.segments);
  if (target.pixels != drawing.pixels) {
    state.SkipWithError("the reference paints other pixels than the program");
  }
  for (auto _ : state) drawWithBresenham(target, drawing.segments);
  state.counters["lines"] = static_cast<double>(drawing.segments.size());
}

}  // namespace

BENCHMARK(ours)->Name("drawing/ours")->Arg(30)->Arg(largestCount)->Unit(benchmark::kMillisecond);
BENCHMARK(bresenhamFloor)
    ->Name("drawing/bresenham")
    ->Arg(30)
    ->Arg(largestCount)
    ->Unit(benchmark::kMillisecond);
