// Graphics start-up with the program's own driver and fonts, and the title screen.
#include "draw/graphics_start.h"

#include <string>

#include "console/dialogs.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "platform/stroke_font.h"
#include "torsor/torsor_state.h"

int graphDriver = 0;
int graphMode = 0;

namespace {

// The one line of a failed start, name then the device's message for `code`, ends the run.
[[noreturn]] void reportGraphicsFailure(std::string_view name, int code) {
  std::string line(name);
  line += ": ";
  line += grapherrormsg(code);
  endProgram(1, line, true);
}

// A negative result of a registration means the device refused that driver or font.
void requireRegistered(int result, std::string_view name) {
  if (result < 0) reportGraphicsError(name);
}

constexpr const char* creditLine = "ROTEVAL 1.0 - logiciel libre d'enseignement de la statique";

// The four texts of the title, in viewport coordinates.
void drawTitleTexts() {
  const int maxX = getmaxx();
  const int maxY = getmaxy();
  settextstyle(boldFont.number, 0, 4);
  outtextxy(maxX / 8, maxY / 7, "    R O T E V A L");
  settextstyle(sansSerifFont.number, 0, 4);
  outtextxy(maxX / 20, maxY / 3, "TORSEUR SUR SON AXE CENTRAL OZ");
  outtextxy(maxX / 20, maxY / 2, "évalué en plusieurs points sur ± OX");
  settextstyle(simplexFont.number, 0, 1);
  outtextxy(maxX / 3 - maxX / 4, maxY - maxY / 5, creditLine);
}

}  // namespace

void startGraphics() {
  requireRegistered(registerbgidriver(egaVgaDriver), "EGA/VGA");
  requireRegistered(registerbgifont(sansSerifFont), "Sans");
  requireRegistered(registerbgifont(simplexFont), "Simp");
  requireRegistered(registerbgifont(boldFont), "Bold");
  graphDriver = 0;
  initgraph(graphDriver, graphMode, " ");
  // No adapter found: the graphics mode never started, so the run cannot go on. The code is
  // handed on as it was read, since graphresult() forgets it once asked.
  const int startResult = graphresult();
  if (startResult != grOk) reportGraphicsFailure("EGA/VGA", startResult);
  setbkcolor(0);
  settextstyle(simplexFont.number, 0, 1);
}

void reportGraphicsError(std::string_view name) { reportGraphicsFailure(name, graphresult()); }

void showTitleScreen() {
  startGraphics();
  setcolor(5);
  const int maxX = getmaxx();
  const int maxY = getmaxy();
  setviewport(20, 20, maxX - 20, maxY - 20, true);
  setfillstyle(1, 4);
  bar(5, 5, maxX - 40, maxY - 40);
  setfillstyle(1, 7);
  bar(10, 10, maxX - 45, maxY - 45);
  drawTitleTexts();
  torsorState.reportNumber = 0;
  waitForKey();
  closegraph();
  torsorState.zoomFactor = 1.0;
}
