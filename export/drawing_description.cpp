// The drawing in words: the handout's tables of the torsor and of the report's numbers, for the
// points a reader can go through.
#include "export/drawing_description.h"

#include "export/lesson_page.h"
#include "export/markup_text.h"
#include "export/point_table.h"
#include "platform/number_text.h"
#include "torsor/torsor_state.h"

namespace {

std::string pointRows(int first, int last) {
  std::string rows;
  for (int i = first; i <= last; ++i) rows += resultRowHtml(sweptPoint(i));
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
                     "Les valeurs du rapport aux points I</caption>\n" + resultsTableHeadHtml() +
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
