// A whole drawing (axes and sweep) rasterised into the framebuffer, against the same lines
// drawn by Cairo on a 640×480 image surface, without antialiasing.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "bench/bench_machine.h"
#include "draw/projection.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/screen.h"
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

// The lines and rectangles of one drawing, as the device recorded them.
std::vector<Primitive> linesOfDrawing(std::int16_t pointCount) {
  startBenchMachine(pointCount, stepFor(pointCount));
  drawAxes();
  sweepPoints();
  std::vector<Primitive> lines;
  for (const Primitive& p : drawnPrimitives()) {
    if (p.kind == Primitive::Kind::line || p.kind == Primitive::Kind::rectangle) lines.push_back(p);
  }
  closegraph();
  return lines;
}

void strokeSegment(cairo_t* cr, int x1, int y1, int x2, int y2) {
  // Pixel centres, so that a one-pixel line covers whole pixels.
  cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
  cairo_stroke(cr);
}

void drawWithCairo(cairo_t* cr, const std::vector<Primitive>& lines) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  for (const Primitive& p : lines) {
    const Rgb c = vgaPalette[static_cast<std::size_t>(p.colour)];
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    if (p.kind == Primitive::Kind::line) {
      strokeSegment(cr, p.x1, p.y1, p.x2, p.y2);
    } else {
      cairo_rectangle(cr, p.x1 + 0.5, p.y1 + 0.5, p.x2 - p.x1, p.y2 - p.y1);
      cairo_stroke(cr);
    }
  }
  cairo_surface_flush(cairo_get_target(cr));
}

void ours(benchmark::State& state) {
  startBenchMachine(static_cast<std::int16_t>(state.range(0)), stepFor(state.range(0)));
  for (auto _ : state) drawWholeDrawing();
  state.counters["primitives"] = static_cast<double>(drawnPrimitives().size());
}

void cairo(benchmark::State& state) {
  const std::vector<Primitive> lines = linesOfDrawing(static_cast<std::int16_t>(state.range(0)));
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, graphicsWidth, graphicsHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  for (auto _ : state) drawWithCairo(cr, lines);
  state.counters["lines"] = static_cast<double>(lines.size());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

BENCHMARK(ours)->Name("drawing/ours")->Arg(30)->Arg(largestCount)->Unit(benchmark::kMillisecond);
BENCHMARK(cairo)->Name("drawing/cairo")->Arg(30)->Arg(largestCount)->Unit(benchmark::kMillisecond);
