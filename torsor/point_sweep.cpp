// The sweep over the points along X: the scene at each point, the report rows and the legend.
#include "torsor/point_sweep.h"

#include <cstdint>

#include "draw/arrow.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "report/report.h"
#include "torsor/torsor_math.h"
#include "torsor/torsor_state.h"

namespace {

void drawArrowFrom(const Vec3& start, const Vec3& vector, double norm) {
  drawArrow(start.x, start.y, start.z, vector.x, vector.y, vector.z, norm);
}

// The torsor at O, drawn while the point of index 1 is processed.
void drawTorsorAtOrigin() {
  TorsorState& s = torsorState;
  if (s.resultantNorm != 0 && s.pointIndex == 1) {
    setcolor(2);
    s.shiftResultant = true;
    drawArrowFrom(s.origin, s.resultant, s.resultantNorm);
    s.shiftResultant = false;
  }
  if (s.momentONorm != 0 && s.pointIndex == 1) {
    setcolor(7);
    drawArrowFrom(s.origin, s.momentO, s.momentONorm);
  }
}

// The colour legend in the top-left corner, in the text style left by the graphics start.
void drawLegend() {
  setcolor(2);
  outtextxy(15, 10, "Vert  = Résultante Origine (décalée de 2 points).");
  setcolor(7);
  outtextxy(15, 30, "Blanc = Moment Origine.");
  setcolor(3);
  outtextxy(15, 50, "Bleu = Résultante au pt de réduction.");
  setcolor(4);
  outtextxy(15, 70, "Rouge = Moment au pt de réduction.");
}

}  // namespace

void sweepPoints() {
  TorsorState& s = torsorState;
  // An int counter, so that the last index 32767 does not wrap the loop.
  const int last = s.pointCount;
  const int first = -s.pointCount;
  for (int i = first; i <= last; ++i) {
    // Between two points the report holds whole rows: a signal ends the run there, not after
    // the rest of a sweep of 65,535 points.
    endRunOnEndingSignal();
    s.pointIndex = static_cast<std::int16_t>(i);
    // Formed in wide arithmetic: i × step can leave the 16-bit range.
    s.pointI.x = static_cast<double>(static_cast<std::int64_t>(i) * s.step);
    if (s.reportEnabled) writeReportPointCell();
    processPoint();
  }
}

void processPoint() {
  TorsorState& s = torsorState;
  transportMoment();
  drawTorsorAtOrigin();
  if (s.reportEnabled) writeReportResultantCell();
  setcolor(4);
  if (s.momentINorm != 0) drawArrowFrom(s.pointI, s.momentI, s.momentINorm);
  if (s.reportEnabled) writeReportMomentCell();
  setcolor(3);
  if (s.resultantNorm != 0) drawArrowFrom(s.pointI, s.resultant, s.resultantNorm);
  if (s.pointIndex == s.pointCount) drawLegend();
}
