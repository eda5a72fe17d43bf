// The order of the screens of a run, and the end-of-drawing dialog.
#include "app/program_flow.h"

#include "console/data_entry_form.h"
#include "console/dialogs.h"
#include "console/zoom_dialog.h"
#include "draw/graphics_start.h"
#include "draw/projection.h"
#include "platform/graphics.h"
#include "report/report.h"
#include "torsor/point_sweep.h"
#include "torsor/torsor_state.h"

namespace {

// Draws the torsor typed last, again after each zoom change; true when the user then asks for
// another torsor, false when the run is over.
bool drawTorsorUntilDone(const AfterDrawing& afterDrawing, const BeforeDrawing& beforeDrawing) {
  for (bool firstDrawing = true;; firstDrawing = false) {
    if (beforeDrawing) beforeDrawing(firstDrawing);
    drawAxes();
    sweepPoints();
    if (afterDrawing) afterDrawing(firstDrawing);
    switch (runEndOfDrawingDialog()) {
      case EndOfDrawingChoice::changeZoom: runZoomDialog(); break;
      case EndOfDrawingChoice::nextTorsor: return true;
      case EndOfDrawingChoice::endRun: return false;
    }
  }
}

}  // namespace

int runProgram(const AfterDrawing& afterDrawing, const BeforeDrawing& beforeDrawing) {
  showTitleScreen();
  while (runDataEntryForm()) {
    if (!drawTorsorUntilDone(afterDrawing, beforeDrawing)) return 0;
    torsorState.zoomFactor = 1.0;
  }
  return 0;
}

EndOfDrawingChoice runEndOfDrawingDialog() {
  TorsorState& s = torsorState;
  // The key that ends the viewing is dropped: the questions are drawn only after it.
  waitForKey();
  if (s.reportEnabled) closeReport();
  s.reportEnabled = false;
  setcolor(14);
  const int maxY = getmaxy();
  outtextxy(100, maxY - 80, "M O D I F I E R  L E  Z O O M  E T  R E T R A C E R  <O/N> ?");
  if (askYesNo() == 'O') return EndOfDrawingChoice::changeZoom;
  outtextxy(100, maxY - 60, "A U T R E  T O R S E U R  A  E V A L U E R     <Oui/Non>  ? ");
  if (askYesNo() == 'O') {
    s.reportNumber += 1;
    s.reportEnabled = false;
    closegraph();
    return EndOfDrawingChoice::nextTorsor;
  }
  outtextxy(90, maxY - 40, "  F i n  d ' R O T E V A L  D ' U N  T O R S E U R  ! ! ! ");
  waitForKey();
  closegraph();
  return EndOfDrawingChoice::endRun;
}
