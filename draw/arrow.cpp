// One vector of the scene drawn as an arrow: a shaft and a head of two short lines.
#include "draw/arrow.h"

#include "draw/projection.h"
#include "platform/graphics.h"
#include "platform/number_text.h"
#include "torsor/torsor_state.h"

namespace {

// The centre of the screen, asked of the device at each use.
int centreX() { return getmaxx() / 2; }
int centreY() { return getmaxy() / 2; }

// A line between two points given relative to the centre. Every value is a whole number held
// as a real, so a far-off point is clipped by the device on the line's true course instead of
// wrapping.
void lineFromCentre(double x1, double y1, double x2, double y2) {
  const double cx = centreX();
  const double cy = centreY();
  lineFromReals(cx + x1, cy + y1, cx + x2, cy + y2);
}

// A world point projected and magnified: the projection is rounded, then its product with the
// zoom is rounded again.
double screenX(double x, double y) { return rounded(projectX(x, y) * torsorState.zoomFactor); }
double screenY(double x, double y, double z) {
  return rounded(projectY(x, y, z) * torsorState.zoomFactor);
}

// The head at the tip (x2, y2): its lines keep directions fixed by the sign of dx alone, and
// only their length follows dx. L ÷ 3 is divided afresh at each use.
void drawHead(double x2, double y2, double dx, double dy, double norm) {
  double size = norm / 10;
  const double slope = dx / norm;
  if (dx > 0) {
    size = size * slope;
    lineFromCentre(x2, y2, rounded(x2 - size), rounded(y2 + size / 3));
    lineFromCentre(x2, y2, rounded(x2 - size / 3), rounded(y2 - size));
  } else if (dx < 0) {
    size = size * slope;
    lineFromCentre(x2, y2, rounded(x2 + size / 3), rounded(y2 - size));
    lineFromCentre(x2, y2, rounded(x2 - size), rounded(y2 - size / 3));
  } else {
    // A vertical shaft: the head goes back along it, so it points up for a downward shaft.
    if (dy > 0) size = -size;
    lineFromCentre(x2, y2, rounded(x2 - size / 3), rounded(y2 + size));
    lineFromCentre(x2, y2, rounded(x2 + size / 3), rounded(y2 + size));
  }
}

}  // namespace

void drawArrow(double px, double py, double pz, double vx, double vy, double vz, double norm) {
  double x1 = screenX(px, py);
  const double y1 = screenY(px, py, pz);
  const double qx = px + vx;
  const double qy = py + vy;
  const double qz = pz + vz;
  double x2 = screenX(qx, qy);
  const double y2 = screenY(qx, qy, qz);
  // The resultant at O is moved 2 pixels right so that it stays visible beside the moment.
  if (torsorState.shiftResultant) {
    x1 += 2;
    x2 += 2;
  }
  lineFromCentre(x1, y1, x2, y2);
  drawHead(x2, y2, x2 - x1, y2 - y1, norm);
}
