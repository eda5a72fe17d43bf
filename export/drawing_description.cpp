// The drawing in words: the handout's tables of the torsor and of the report's numbers, for the
// points a reader can go through.
#include "export/drawing_description.h"

#include "export/lesson_page.h"
#include "export/markup_text.h"
#include "export/point_table.h"
#include "platform/number_text.h"
#include "torsor/torsor_state.h"

namespace {

// The head (<thead>) of the table of the report's numbers, and its row (<tr>) for point p: the
// numbers of the report's row, cell for cell, without the blanks of their fields.
std::string reportTableHeadHtml() {
  return "<thead>\n"
         "<tr><th rowspan=\"2\">Point I<br>x (cm)</th><th colspan=\"2\">Résultante RI (N)</th>"
         "<th colspan=\"4\">Moment en I, MI (N.m)</th></tr>\n"
         "<tr><th>z</th><th>norme</th><th>x</th><th>y</th><th>z</th><th>norme</th></tr>\n"
         "</thead>\n";
}

std::string reportNumber(double v) { return fixedText(v, 1, 0); }

std::string reportRowHtml(const ExportPoint& p) {
  const TorsorState& t = torsorState;
  return "<tr><td>" + reportNumber(p.x) + "</td><td>" + reportNumber(t.resultant.z) + "</td><td>" +
         reportNumber(t.resultantNorm) + "</td><td>" + reportNumber(p.moment.x) + "</td><td>" +
         reportNumber(p.moment.y) + "</td><td>" + reportNumber(p.moment.z) + "</td><td>" +
         reportNumber(p.roundedNorm) + "</td></tr>\n";
}

std::string pointRows(int first, int last) {
  std::string rows;
  for (int i = first; i <= last; ++i) rows += reportRowHtml(sweptPoint(i));
  return rows;
}

// What the table leaves out of a long sweep, and where every point is.
std::string leftOutNote(int pointTotal, std::string_view reportName) {
  const std::string leftOut = integerText(pointTotal - 2 * describedEndPoints);
  std::string note = "<p>Ici les " + integerText(describedEndPoints) + " premiers et les " +
                     integerText(describedEndPoints) + " derniers des " + integerText(pointTotal) +
                     " points I ; ";
  if (reportName.empty()) {
    return note + "les " + leftOut +
           " autres ne sont que sur le tracé : le rapport, demandé par O à « Ecrire les "
           "résultats dans », les donne tous.</p>\n";
  }
  const std::string name = escapedMarkup(reportName);
  return note + "les " + leftOut + " autres sont dans le rapport <a data-file=\"" + name + "\">" +
         name + "</a>.</p>\n";
}

}  // namespace

std::string drawingDescriptionHtml(std::string_view reportName) {
  const TorsorState& t = torsorState;
  const int n = t.pointCount;
  const int pointTotal = 2 * n + 1;
  const std::string total = integerText(pointTotal);
  std::string html = "<p>Vue isométrique au zoom " + fixedText(t.zoomFactor, 1, 2) +
                     " du torseur " + torsorFileStem(t.reportNumber) +
                     ", donné en O et transporté en " + total + " points I de l’axe X.</p>\n" +
                     "<table class=\"torseur\">\n<caption>Le torseur en O</caption>\n" +
                     torsorRowsHtml() + "</table>\n<p>Légende des flèches : " + screenLegendText() +
                     "</p>\n<table class=\"resultats\">\n<caption>" +
                     "Les valeurs du rapport aux points I</caption>\n" + reportTableHeadHtml() +
                     "<tbody>\n";
  if (pointTotal <= describedPointLimit) {
    html += pointRows(-n, n);
  } else {
    html += pointRows(-n, -n + describedEndPoints - 1) + pointRows(n - describedEndPoints + 1, n);
  }
  html += "</tbody>\n</table>\n";
  if (pointTotal > describedPointLimit) html += leftOutNote(pointTotal, reportName);
  return html;
}
