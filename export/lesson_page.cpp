// The handout page: plain HTML and CSS, no script and no outside file, laid out for A4.
#include "export/lesson_page.h"

#include <cstdio>
#include <string>

#include "export/markup_text.h"
#include "export/point_table.h"
#include "export/print_colours.h"
#include "export/torsor_invariants.h"
#include "platform/number_text.h"

namespace {

// With N ≤ 10 the page, figure and table, holds on one A4 sheet; longer tables go on, with
// their head on every sheet.
constexpr const char* pageStyle = R"(
@page { size: A4; margin: 10mm 15mm; }
html { background: #fff; color: #000; }
body { font: 10pt/1.3 sans-serif; max-width: 180mm; margin: 0 auto; }
h1 { font-size: 15pt; margin: 0 0 1mm; }
h2 { font-size: 11.5pt; margin: 3mm 0 1mm; break-after: avoid; }
p { margin: 0.8mm 0; }
figure { margin: 0; break-inside: avoid; }
figure svg { display: block; width: 100%; height: auto; }
figcaption { font-size: 9pt; margin-top: 1mm; }
table { border-collapse: collapse; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border: 0.3mm solid #555; padding: 0.3mm 2mm; }
th { background: #eee; }
th.ligne { text-align: left; }
table.resultats { width: 100%; }
table.resultats td { text-align: right; font-variant-numeric: tabular-nums; }
.papier { display: none; }
@media print {
  body { font-size: 9pt; line-height: 1.2; }
  h2 { margin-top: 2mm; }
  figure svg { width: 96mm; margin: 0 auto; }
  figcaption { font-size: 8pt; }
  th, td { padding: 0 2mm; }
  table.resultats { font-size: 8.5pt; }
  .ecran { display: none; }
  .papier { display: inline; }
  figure svg .roteval-fond { fill: #FFFFFF; }
)";

std::string cssColour(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// In print each screen colour of the figure's strokes and bars becomes its ink.
void writePrintInks(std::ostream& out) {
  for (int i = 0; i < 16; ++i) {
    const std::string screenColour = paletteColourText(i);
    const std::string ink = cssColour(printColour(i).ink);
    out << "  figure svg [stroke=\"" << screenColour << "\"] { stroke: " << ink << "; }\n"
        << "  figure svg rect[fill=\"" << screenColour << "\"] { fill: " << ink << "; }\n";
  }
  out << "}\n";
}

// A real as the report writes it, without the blanks of its field.
std::string number(double v, int decimals) { return fixedText(v, 1, decimals); }

std::string vectorText(const Vec3& v, int decimals) {
  return "(" + number(v.x, decimals) + ", " + number(v.y, decimals) + ", " + number(v.z, decimals) +
         ")";
}

std::string rowOf(const std::string& head, const std::string& value) {
  return "<tr><th class=\"ligne\" scope=\"row\">" + head + "</th><td>" + value + "</td></tr>\n";
}

std::string torsorSection() {
  return "<section>\n<h2>Le torseur en O</h2>\n<table class=\"torseur\">\n" + torsorRowsHtml() +
         "</table>\n<p>Le moment en un point I se déduit du moment en O par la formule de "
         "transport : MI = Mo + Ro ∧ OI, avec OI en mètres.</p>\n</section>\n";
}

// "vert foncé (vert à l’écran)", or the ink alone when it keeps the screen colour's name.
std::string inkName(int colour) {
  const PrintColour& c = printColour(colour);
  if (c.name == c.onScreen) return std::string(c.name) + " (de même à l’écran)";
  return std::string(c.name) + " (" + std::string(c.onScreen) + " à l’écran)";
}

// The colours' meaning, named as they show: on the screen, and on paper with the screen colour
// each ink stands for; the figure's own legend keeps the screen's names.
std::string figureCaption() {
  return "<figcaption>Vue isométrique au zoom " + number(torsorState.zoomFactor, 2) +
         ".<span class=\"ecran\"> " + screenLegendText() +
         "</span><span class=\"papier\"> Imprimée sur fond blanc (noir à l’écran), les couleurs "
         "de l’écran changées en encres lisibles sur papier : " +
         inkName(2) + " : résultante en O (décalée de 2 points) ; " + inkName(7) +
         " : moment en O ; " + inkName(3) + " : résultante en I ; " + inkName(4) +
         " : moment en I ; " + inkName(13) +
         " : axes et cadre. La légende de la figure garde les noms des couleurs de l’écran."
         "</span></figcaption>\n";
}

void writeFigureSection(std::ostream& out, std::string_view figureSvg) {
  out << "<section>\n<h2>La figure</h2>\n<figure>\n"
      << figureSvg << figureCaption() << "</figure>\n</section>\n";
}

// Which rows the table shows, as the note under its title says.
std::string rowsNote(int stride) {
  if (stride == 1) return {};
  const std::string name = torsorFileStem(torsorState.reportNumber);
  return "<p>Un point sur " + integerText(stride) + " : les indices multiples de " +
         integerText(stride) + " et les deux extrémités. Tous les points sont dans " + name +
         ".xlsx et " + name + ".csv.</p>\n";
}

// The numbers of the report's table, cell for cell, for the rows the handout shows.
void writeResultsSection(std::ostream& out, std::span<const ExportPoint> points) {
  const int last = torsorState.pointCount;
  const int stride = handoutRowStride(last);
  out << "<section>\n<h2>Résultats aux points I</h2>\n"
      << rowsNote(stride) << "<table class=\"resultats\">\n"
      << resultsTableHeadHtml() << "<tbody>\n";
  for (const ExportPoint& p : points) {
    if (p.index % stride == 0 || p.index == -last || p.index == last) out << resultRowHtml(p);
  }
  out << "</tbody>\n</table>\n</section>\n";
}

std::string invariantsSection(const TorsorInvariants& inv) {
  const TorsorState& t = torsorState;
  std::string text =
      "<section>\n<h2>Invariants du torseur</h2>\n<p>Invariant scalaire : "
      "Ro · Mo = " +
      number(inv.scalarInvariant, 2) +
      " N².m ; il a la même valeur quel que soit le point de réduction.</p>\n";
  if (inv.couple) {
    return text +
           "<p>La résultante Ro est nulle : le torseur est un couple. Son moment vaut Mo = " +
           vectorText(t.momentO, 2) +
           " N.m en tout point ; il n’a pas d’axe central.</p>\n"
           "</section>\n";
  }
  return text + "<p>Pas du torseur : p = Ro · Mo / Ro² = " + number(inv.pitch, 4) +
         " m.</p>\n<p>Axe central : la droite de direction u = Ro / |Ro| = " +
         vectorText(inv.axisDirection, 4) +
         " qui passe par le point A = O + (Ro ∧ Mo) / Ro² = " + vectorText(inv.axisPoint, 2) +
         " cm, le point de l’axe le plus proche de O.</p>\n<p>Moment minimal, le même en tout "
         "point de l’axe central : (Ro · Mo / Ro²) Ro = " +
         vectorText(inv.minimumMoment, 2) + " N.m, de norme " + number(inv.minimumMomentNorm, 2) +
         " N.m.</p>\n</section>\n";
}

}  // namespace

std::string torsorRowsHtml() {
  const TorsorState& t = torsorState;
  return rowOf("Point O", vectorText(t.origin, 2) + " cm") +
         rowOf("Résultante Ro",
               vectorText(t.resultant, 2) + " N, norme " + number(t.resultantNorm, 2) + " N") +
         rowOf("Moment en O, Mo", vectorText(t.momentO, 2) + " N.m, norme arrondie " +
                                      number(t.momentONorm, 2) + " N.m") +
         rowOf("Points I", integerText(t.pointCount) + " de chaque côté de O sur l’axe X, pas " +
                               integerText(t.step) + " cm");
}

std::string screenLegendText() {
  return "Vert : résultante en O (décalée de 2 points) ; blanc : moment en O ; bleu : résultante "
         "en I ; rouge : moment en I ; magenta : axes et cadre.";
}

std::string resultsTableHeadHtml() {
  return "<thead>\n"
         "<tr><th rowspan=\"2\">Point I<br>x (cm)</th><th colspan=\"2\">Résultante RI (N)</th>"
         "<th colspan=\"4\">Moment en I, MI (N.m)</th></tr>\n"
         "<tr><th>z</th><th>norme</th><th>x</th><th>y</th><th>z</th><th>norme</th></tr>\n"
         "</thead>\n";
}

std::string resultRowHtml(const ExportPoint& p) {
  const TorsorState& t = torsorState;
  return "<tr><td>" + number(p.x, 0) + "</td><td>" + number(t.resultant.z, 0) + "</td><td>" +
         number(t.resultantNorm, 0) + "</td><td>" + number(p.moment.x, 0) + "</td><td>" +
         number(p.moment.y, 0) + "</td><td>" + number(p.moment.z, 0) + "</td><td>" +
         number(p.roundedNorm, 0) + "</td></tr>\n";
}

int handoutRowStride(int pointCount) {
  const int halfLimit = (handoutRowLimit - 1) / 2;
  if (pointCount <= halfLimit) return 1;
  return (pointCount + halfLimit - 1) / halfLimit;
}

void writeLessonPage(std::ostream& out, std::string_view figureSvg,
                     std::span<const ExportPoint> points, const TorsorInvariants& invariants) {
  const std::string name = torsorFileStem(torsorState.reportNumber);
  out << "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n<title>ROTEVAL "
         "— "
      << name << "</title>\n<style>" << pageStyle;
  writePrintInks(out);
  out << "</style>\n</head>\n<body>\n<h1>ROTEVAL — torseur " << name
      << "</h1>\n<p>Un torseur donné en O, transporté aux points I de l’axe X.</p>\n"
      << torsorSection();
  writeFigureSection(out, figureSvg);
  writeResultsSection(out, points);
  out << invariantsSection(invariants) << "</body>\n</html>\n";
}
