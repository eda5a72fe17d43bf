// The handout page: plain HTML and CSS, no script and no outside file, laid out for A4.
#include "export/lesson_page.h"

#include "export/markup_text.h"
#include "export/torsor_invariants.h"
#include "platform/number_text.h"
#include "torsor/torsor_math.h"

namespace {

constexpr const char* pageStyle = R"(
@page { size: A4; margin: 15mm; }
html { background: #fff; color: #000; }
body { font: 10pt/1.35 sans-serif; max-width: 180mm; margin: 0 auto; }
h1 { font-size: 16pt; margin: 0 0 2mm; }
h2 { font-size: 12pt; margin: 5mm 0 2mm; break-after: avoid; }
p { margin: 1mm 0; }
figure { margin: 0; break-inside: avoid; }
figure svg { display: block; width: 100%; height: auto; }
figcaption { font-size: 9pt; margin-top: 1mm; }
table { border-collapse: collapse; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border: 0.3mm solid #555; padding: 0.5mm 2mm; }
th { background: #eee; }
th.ligne { text-align: left; }
table.resultats { width: 100%; }
table.resultats td { text-align: right; font-variant-numeric: tabular-nums; }
)";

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
  const TorsorState& t = torsorState;
  return "<section>\n<h2>Le torseur en O</h2>\n<table class=\"torseur\">\n" +
         rowOf("Point O", vectorText(t.origin, 2) + " cm") +
         rowOf("Résultante Ro",
               vectorText(t.resultant, 2) + " N, norme " + number(t.resultantNorm, 2) + " N") +
         rowOf("Moment en O, Mo", vectorText(t.momentO, 2) + " N.m, norme arrondie " +
                                      number(t.momentONorm, 2) + " N.m") +
         rowOf("Points I", integerText(t.pointCount) + " de chaque côté de O sur l’axe X, pas " +
                               integerText(t.step) + " cm") +
         "</table>\n<p>Le moment en un point I se déduit du moment en O par la formule de "
         "transport : MI = Mo + Ro ∧ OI, avec OI en mètres.</p>\n</section>\n";
}

std::string figureSection(const std::string& figure) {
  return "<section>\n<h2>La figure</h2>\n<figure>\n" + figure +
         "<figcaption>Vue isométrique au zoom " + number(torsorState.zoomFactor, 2) +
         ". Vert : résultante en O (décalée de 2 points) ; blanc : moment en O ; bleu : "
         "résultante en I ; rouge : moment en I.</figcaption>\n</figure>\n</section>\n";
}

// The numbers of the report's table, cell for cell.
std::string resultsSection(const std::vector<ExportPoint>& points) {
  const TorsorState& t = torsorState;
  const std::string resultantCells =
      "<td>" + number(t.resultant.z, 0) + "</td><td>" + number(t.resultantNorm, 0) + "</td>";
  std::string rows;
  for (const ExportPoint& p : points) {
    rows += "<tr><td>" + number(p.x, 0) + "</td>" + resultantCells + "<td>" +
            number(p.moment.x, 0) + "</td><td>" + number(p.moment.y, 0) + "</td><td>" +
            number(p.moment.z, 0) + "</td><td>" + number(p.roundedNorm, 0) + "</td></tr>\n";
  }
  return "<section>\n<h2>Résultats aux points I</h2>\n<table class=\"resultats\">\n<thead>\n"
         "<tr><th rowspan=\"2\">Point I<br>x (cm)</th><th colspan=\"2\">Résultante RI (N)</th>"
         "<th colspan=\"4\">Moment en I, MI (N.m)</th></tr>\n"
         "<tr><th>z</th><th>norme</th><th>x</th><th>y</th><th>z</th><th>norme</th></tr>\n"
         "</thead>\n<tbody>\n" +
         rows + "</tbody>\n</table>\n</section>\n";
}

std::string invariantsSection() {
  const TorsorState& t = torsorState;
  const TorsorInvariants inv = torsorInvariants(t.origin, t.resultant, t.momentO);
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
         vectorText(inv.minimumMoment, 2) + " N.m, de norme " +
         number(vectorNorm(inv.minimumMoment), 2) + " N.m.</p>\n</section>\n";
}

}  // namespace

std::string lessonPage(const std::vector<ExportPoint>& points, const std::string& figure) {
  const std::string name = "KIMVEL" + integerText(torsorState.reportNumber);
  return "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n<title>ROTEVAL "
         "— " +
         name + "</title>\n<style>" + pageStyle +
         "</style>\n</head>\n<body>\n<h1>ROTEVAL — torseur " + name +
         "</h1>\n<p>Un torseur donné en O, transporté aux points I de l’axe X.</p>\n" +
         torsorSection() + figureSection(figure) + resultsSection(points) + invariantsSection() +
         "</body>\n</html>\n";
}
