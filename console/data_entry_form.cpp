// The blue form: the torsor at O, its norms, the sweep settings, the modify and report boxes.
#include "console/data_entry_form.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/dialogs.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "report/report.h"
#include "torsor/torsor_math.h"
#include "torsor/torsor_state.h"

namespace {

constexpr int black = 0;
constexpr int blue = 1;
constexpr int yellow = 14;
constexpr int leftColumn = 6;
constexpr int unitColumn = 15;
constexpr int boxTop = 20;

void writeAt(int column, int row, std::string_view text) {
  moveCursor(column, row);
  writeText(text);
}

void writeHeading() {
  writeAt(leftColumn, 3, "ROTEVAL V.1.0 - logiciel libre d'enseignement de la statique");
  writeAt(leftColumn, 4, "Tracé d'un torseur d'axe central Y, en d'autres points sur X.");
}

// One coordinate of O: the prompt, the typed value, then the unit over column 15 whatever the
// length of what was typed.
double askCoordinate(int row, std::string_view prompt) {
  writeAt(leftColumn, row, prompt);
  const double value = readReal();
  writeAt(unitColumn, row, " cm");
  return value;
}

void askOrigin() {
  writeAt(leftColumn, 7, "POINT ORIGINE (O) ? (ex : 0,0,-50)");
  torsorState.origin.x = askCoordinate(8, "Xo = ");
  torsorState.origin.y = askCoordinate(9, "Yo = ");
  torsorState.origin.z = askCoordinate(10, "Zo = ");
  torsorState.forceUnit = "Newton";
}

void askResultant() {
  writeAt(45, 7, "RESULTANTE ORIGINE / Z (Ro) ?");
  writeAt(45, 8, "(ex : 0,0,40)");
  writeAt(54, 9, "Xs = 0");
  torsorState.resultant.x = 0;
  writeAt(54, 10, "Ys = 0");
  torsorState.resultant.y = 0;
  writeAt(54, 11, "Zs = ");
  torsorState.resultant.z = readReal();
  torsorState.resultantNorm = vectorNorm(torsorState.resultant);
  writeAt(
      45, 13,
      "Norme de Ro = " + fixedText(torsorState.resultantNorm, 5, 2) + " " + torsorState.forceUnit);
}

void askMoment() {
  writeAt(leftColumn, 12, "COMPOSANTES DU MOMENT / Z (Mo) ? ");
  writeAt(leftColumn, 13, "(ex : 0,0,30)");
  writeAt(leftColumn, 14, "Xmo = 0");
  torsorState.momentO.x = 0;
  writeAt(leftColumn, 15, "Ymo = 0");
  torsorState.momentO.y = 0;
  writeAt(leftColumn, 16, "Zmo = ");
  torsorState.momentO.z = readReal();
  torsorState.momentONorm = roundedNorm(torsorState.momentO);
  writeAt(leftColumn, 18,
          "Norme de Mo " + fixedText(torsorState.momentONorm, 5, 2) + " " + torsorState.forceUnit +
              ".m");
}

void askSweep() {
  writeAt(23, 15, "NOMBRE DE POINTS D'EVALUATION SUR X DU TORSEUR ?");
  writeAt(42, 16, "(30) ? ");
  torsorState.pointCount = readInteger();
  torsorState.pointI.y = 0;
  torsorState.pointI.z = 0;
  // The suggestion is a whole number: with no decimals it is written as plain digits.
  writeAt(42, 17, "Pas des points sur X  (" + fixedText(suggestedStep(), 0, 0) + ") ? ");
  torsorState.step = readInteger();
}

void writeBox(const std::string (&lines)[4]) {
  for (int n = 0; n < 4; ++n) writeAt(leftColumn, boxTop + n, lines[n]);
}

bool userWantsToModify() {
  writeBox({"┌────────────────────────┐", "│  Modifier les données  │",
            "│  entrées  <Oui/Non> ?  │", "└────────────────────────┘"});
  return askYesNo() == 'O';
}

// The name line of the report box is 29 characters wide like the rest of the box. The blanks
// after the name make up for its number: three after one digit, two after two, one after
// three, none after four; a longer number widens the line past the box's right border.
std::string reportNameLine() {
  const int digits = static_cast<int>(integerText(torsorState.reportNumber).size());
  const auto blanks = static_cast<std::size_t>(std::max(0, 4 - digits));
  return "│ " + torsorState.reportFileName + std::string(blanks, ' ') + "<Oui/Non> ? │";
}

void askForReport() {
  torsorState.reportFileName = torsorFileStem(torsorState.reportNumber) + ".TXT";
  writeBox({"┌───────────────────────────┐", "│ Ecrire les résultats dans │", reportNameLine(),
            "└───────────────────────────┘"});
  if (askYesNo() == 'O') openReport();
}

// The message, then a key, then a black screen for the end of the run. A short pause before the
// key wait would show nothing, so the key wait is the only pause.
void endOnZeroTorsor() {
  clearScreen();
  drawScreenFrame();
  writeAt(18, 13, "TORSEUR NUL !!! ==> FIN DE ROTEVAL");
  waitForKey();
  setBackgroundColour(black);
  clearScreen();
}

}  // namespace

bool runDataEntryForm() {
  for (;;) {
    torsorState.reportEnabled = false;
    setBackgroundColour(blue);
    clearScreen();
    drawScreenFrame();
    setTextColour(yellow);
    writeHeading();
    askOrigin();
    askResultant();
    askMoment();
    if (isZeroTorsor()) {
      endOnZeroTorsor();
      return false;
    }
    askSweep();
    if (!userWantsToModify()) break;
    clearScreen();
  }
  askForReport();
  return true;
}
