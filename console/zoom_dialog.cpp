// The text screen on which + and - change the zoom factor by tenths, until Esc.
#include "console/zoom_dialog.h"

#include <cmath>
#include <string>

#include "console/dialogs.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/number_text.h"
#include "torsor/torsor_state.h"

namespace {

constexpr double zoomStep = 0.1;
constexpr int factorRow = 5;

// Writes the three texts; returns how many cells the factor took. A factor shorter than the
// one written before (10.00 falling to 9.90) blanks the cells the longer one left behind, so no
// stale digit stays after it.
std::size_t writeZoomTexts(std::size_t previousFactorWidth) {
  const std::string factor = fixedText(torsorState.zoomFactor, 4, 2);
  moveCursor(10, factorRow);
  writeText("FACTEUR DE LOUPE          " + factor);
  if (previousFactorWidth > factor.size()) {
    writeText(std::string(previousFactorWidth - factor.size(), ' '));
  }
  moveCursor(10, 10);
  writeText("APPUYER SUR LES TOUCHES [+] ou [-]");
  moveCursor(10, 15);
  writeText("TOUCHE [Echap] pour terminer");
  return factor.size();
}

// One key: '-' lowers the factor (never below zero), '+' raises it; an exact zero, whatever
// the key, becomes one step.
void applyZoomKey(int code) {
  if (code == '-') torsorState.zoomFactor = std::fabs(torsorState.zoomFactor - zoomStep);
  if (code == '+') torsorState.zoomFactor = torsorState.zoomFactor + zoomStep;
  if (torsorState.zoomFactor == 0) torsorState.zoomFactor = zoomStep;
}

}  // namespace

void runZoomDialog() {
  closegraph();
  // Not cleared first: the frame blanks rows 1 to 24 and leaves the texts light grey on the
  // blue the form left.
  drawScreenFrame();
  std::size_t factorWidth = 0;
  for (;;) {
    factorWidth = writeZoomTexts(factorWidth);
    const int code = readKeyCode();
    applyZoomKey(code);
    if (code == keyEscape) return;
  }
}
