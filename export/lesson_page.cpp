// The handout page: plain HTML and CSS, no script and no outside file, laid out for A4.
#include "export/lesson_page.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "export/markup_text.h"
#include "export/point_table.h"
#include "export/print_colours.h"
#include "export/torsor_invariants.h"
#include "platform/number_text.h"
#include "torsor/torsor_math.h"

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
  figure svg { width: 88mm; margin: 0 auto; }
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

// In print each screen colour of the figure's strokes and bars becomes its ink, and the lines
// of each vector (the figure's own paths, not the strokes of its texts) take the dash pattern
// of their role, a little thicker so that the dashes show.
void writePrintInks(std::ostream& out) {
  for (int i = 0; i < 16; ++i) {
    const std::string screenColour = paletteColourText(i);
    const std::string ink = cssColour(printColour(i).ink);
    out << "  figure svg [stroke=\"" << screenColour << "\"] { stroke: " << ink << "; }\n"
        << "  figure svg rect[fill=\"" << screenColour << "\"] { fill: " << ink << "; }\n";
  }
  out << "  figure svg > g > path { stroke-width: 1.5; }\n";
  for (const PrintRole& role : printRoles()) {
    if (role.dashes.empty()) continue;
    out << "  figure svg > g > path[stroke=\"" << paletteColourText(role.colour)
        << "\"] { stroke-dasharray: " << role.dashes << "; }\n";
  }
  out << "}\n";
}

// A real in French typography, as the prose around it: a decimal comma, the minus sign, the
// digits of 10 000 and more grouped by three with a narrow no-break space; a value that rounds
// to zero has no sign.
std::string number(double v, int decimals) {
  const std::string text = fixedText(v, 1, decimals);
  const bool negative = text.front() == '-';
  const std::string digits = negative ? text.substr(1) : text;
  const std::size_t point = digits.find('.');
  const std::string whole = digits.substr(0, point);
  if (whole.find_first_not_of("0123456789") != std::string::npos) return text;  // not finite
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (whole.size() >= 5 && i > 0 && (whole.size() - i) % 3 == 0) grouped += "\u202F";
    grouped += whole[i];
  }
  const std::string fraction = point == std::string::npos ? "" : "," + digits.substr(point + 1);
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return (negative && !zero ? "−" : "") + grouped + fraction;
}

// "(10,00 ; 20,00 ; 0,00)": semicolons between components written with decimal commas.
std::string vectorText(const Vec3& v, int decimals) {
  return "(" + number(v.x, decimals) + " ; " + number(v.y, decimals) + " ; " +
         number(v.z, decimals) + ")";
}

std::string rowOf(const std::string& head, const std::string& value) {
  return "<tr><th class=\"ligne\" scope=\"row\">" + head + "</th><td>" + value + "</td></tr>\n";
}

// Where the points I are, for every sweep: I = (i × step, 0, 0) cm for i from −N to N, on the
// X axis whatever O is.
std::string pointsText(const TorsorState& t) {
  const int n = t.pointCount;
  if (n < 0) return "aucun (N = " + number(n, 0) + " : il n’y a pas d’indice de −N à N)";
  if (n == 0) return "un seul, I = (0 ; 0 ; 0) cm, l’origine du repère";
  const std::string count = integerText(2 * n + 1) + " points";
  if (t.step == 0) return count + " confondus en I = (0 ; 0 ; 0) cm, l’origine du repère (pas nul)";
  const double last = static_cast<double>(static_cast<std::int64_t>(n) * t.step);
  return count + " sur l’axe X, de x = " + number(-last, 0) + " à x = " + number(last, 0) +
         " cm, pas " + number(t.step, 0) + " cm : I = (i × " + number(t.step, 0) +
         " ; 0 ; 0) cm pour i de −" + integerText(n) + " à " + integerText(n);
}

}  // namespace

std::string torsorRowsHtml() {
  const TorsorState& t = torsorState;
  return rowOf("Point O", vectorText(t.origin, 2) + " cm") +
         rowOf("Résultante Ro",
               vectorText(t.resultant, 2) + " N, norme " + number(t.resultantNorm, 2) + " N") +
         rowOf("Moment en O, Mo",
               vectorText(t.momentO, 2) + " N.m, norme " + number(vectorNorm(t.momentO), 2) +
                   " N.m (le rapport l’arrondit à " + number(t.momentONorm, 0) + ")") +
         rowOf("Points I", pointsText(t));
}

std::string screenLegendText() {
  return "Vert : résultante en O (décalée de 2 points) ; blanc : moment en O ; bleu : résultante "
         "en I ; rouge : moment en I ; magenta : axes et cadre.";
}

namespace {

std::string torsorSection() {
  return "<section>\n<h2>Le torseur en O</h2>\n<table class=\"torseur\">\n" + torsorRowsHtml() +
         "</table>\n<p>Le moment en un point I se déduit du moment en O par la formule de "
         "transport : MI = Mo + Ro ∧ OI, avec OI en mètres.</p>\n</section>\n";
}

// "vert foncé en tirets (vert à l’écran)", the ink's name alone when it is the screen's.
std::string inkName(const PrintRole& role) {
  const PrintColour& c = printColour(role.colour);
  const std::string ink = std::string(c.name) + " " + std::string(role.pattern);
  if (c.name == c.onScreen) return ink;
  return ink + " (" + std::string(c.onScreen) + " à l’écran)";
}

// The colours' meaning, named as they show: on the screen, and on paper with the ink and the
// dash pattern of each kind of line; the figure's own legend keeps the screen's names.
std::string figureCaption() {
  std::string onPaper;
  for (const PrintRole& role : printRoles()) {
    onPaper += (onPaper.empty() ? "" : " ; ") + inkName(role) + " : " + std::string(role.role);
  }
  return "<figcaption>Vue isométrique au zoom " + number(torsorState.zoomFactor, 2) +
         ".<span class=\"ecran\"> " + screenLegendText() +
         "</span><span class=\"papier\"> Sur papier blanc, des encres lisibles, et des tirets "
         "ou des pointillés là où le gris d’une impression en noir et blanc ne les distingue "
         "pas : " +
         onPaper +
         ". La légende de la figure garde les noms des couleurs de l’écran."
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

// A point's row: its x (a whole number of centimetres), then the values as computed, with two
// decimals, and the norm as the report rounds it.
void writeResultRow(std::ostream& out, const ExportPoint& p, const std::string& resultantCells) {
  out << "<tr><td>" << number(p.x, 0) << "</td>" << resultantCells;
  for (const double v : {p.moment.x, p.moment.y, p.moment.z, p.norm})
    out << "<td>" << number(v, 2) << "</td>";
  out << "<td>" << number(p.roundedNorm, 0) << "</td></tr>\n";
}

// The sweep's values for the rows the handout shows.
void writeResultsSection(std::ostream& out, std::span<const ExportPoint> points) {
  const TorsorState& t = torsorState;
  const int last = t.pointCount;
  const int stride = handoutRowStride(last);
  const std::string resultantCells =
      "<td>" + number(t.resultant.z, 2) + "</td><td>" + number(t.resultantNorm, 2) + "</td>";
  out << "<section>\n<h2>Résultats aux points I</h2>\n"
      << rowsNote(stride)
      << "<table class=\"resultats\">\n<thead>\n"
         "<tr><th rowspan=\"2\">Point I<br>x (cm)</th><th colspan=\"2\">Résultante RI (N)</th>"
         "<th colspan=\"5\">Moment en I, MI (N.m)</th></tr>\n"
         "<tr><th>z</th><th>norme</th><th>x</th><th>y</th><th>z</th><th>norme</th>"
         "<th>norme arrondie du rapport</th></tr>\n"
         "</thead>\n<tbody>\n";
  for (const ExportPoint& p : points) {
    if (p.index % stride == 0 || p.index == -last || p.index == last)
      writeResultRow(out, p, resultantCells);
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
  if (inv.scalarInvariant == 0) {
    text +=
        "<p>L’invariant scalaire est nul : le torseur est un glisseur, son moment est nul "
        "en tout point de son axe central.</p>\n";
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
