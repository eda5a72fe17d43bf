// One vector of the scene drawn as an arrow: a shaft and a head of two short lines.
#include "draw/arrow.h"

#include <algorithm>
#include <cmath>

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

// Whether the device says nothing of the arrow from P to Q can show, judged on a box around it
// found from the projections before their roundings, so that most arrows of a long sweep cost
// no rounding at all. Each rounding of a screen value moves it by half a pixel at most (half
// the zoom for the first), the resultant's shift by 2; the head reaches a tenth of dx, or of
// the norm, from the tip, and a pixel more for its own roundings; a relative margin covers the
// arithmetic of huge values.
bool arrowCannotShow(double px, double py, double pz, double qx, double qy, double qz,
                     double norm) {
  const double f = torsorState.zoomFactor;
  const double x1 = (py - px) * cosine30 * f;
  const double y1 = ((px + py) * sine30 - pz) * f;
  const double x2 = (qy - qx) * cosine30 * f;
  const double y2 = ((qx + qy) * sine30 - qz) * f;
  if (std::isnan(x1 + y1 + x2 + y2 + norm)) return false;  // the exact path decides
  const double size = std::max(std::max(std::fabs(x1), std::fabs(y1)),
                               std::max(std::max(std::fabs(x2), std::fabs(y2)), std::fabs(norm)));
  const double slack = 0.5 * f + 0.5 + 2 + 1e-9 * size;
  const double reach = (std::max(std::fabs(x2 - x1), std::fabs(norm)) + 2 * slack) * 0.1 + 2;
  const double margin = slack + reach;
  const double cx = centreX();
  const double cy = centreY();
  return isHiddenBox(cx + std::min(x1, x2) - margin, cy + std::min(y1, y2) - margin,
                     cx + std::max(x1, x2) + margin, cy + std::max(y1, y2) + margin);
}

}  // namespace

void drawArrow(double px, double py, double pz, double vx, double vy, double vz, double norm) {
  const double qx = px + vx;
  const double qy = py + vy;
  const double qz = pz + vz;
  if (arrowCannotShow(px, py, pz, qx, qy, qz, norm)) return;
  double x1 = screenX(px, py);
  const double y1 = screenY(px, py, pz);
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
