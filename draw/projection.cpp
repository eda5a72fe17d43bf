// The isometric projection of world points and the axes that open every drawing.
#include "draw/projection.h"

#include "draw/graphics_start.h"
#include "platform/graphics.h"
#include "platform/number_text.h"
#include "torsor/torsor_state.h"

namespace {

// A pixel of the whole screen from a centre and an offset; far-off values are clipped by the
// device instead of wrapping.
int pixelAt(int centre, double offset) { return screenCoordinate(centre + offset); }

// The axis from the centre to (dx, dy) × zoom and its label at (lx, ly) × zoom; each product
// is rounded by itself before it is added to the centre.
void drawAxis(int cx, int cy, double dx, double dy, double lx, double ly, const char* label) {
  const double f = torsorState.zoomFactor;
  lineFromReals(cx, cy, cx + rounded(dx * f), cy + rounded(dy * f));
  outtextxy(pixelAt(cx, rounded(lx * f)), pixelAt(cy, rounded(ly * f)), label);
}

}  // namespace

void drawAxes() {
  startGraphics();
  setcolor(13);
  const int cx = getmaxx() / 2;
  const int cy = getmaxy() / 2;
  drawAxis(cx, cy, -43, 25, -45, 20, "x");
  drawAxis(cx, cy, 43, 25, 45, 20, "y");
  drawAxis(cx, cy, 0, -50, 0, -75, "z");
  setcolor(5);
  rectangle(0, 0, getmaxx(), getmaxy());
}
