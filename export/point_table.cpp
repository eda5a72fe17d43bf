// The sweep's points as a CSV table for spreadsheets and plotting.
#include "export/point_table.h"

#include "export/markup_text.h"
#include "platform/number_text.h"

std::string pointTableCsv(const std::vector<ExportPoint>& points) {
  std::string csv =
      "indice,x (cm),MI x (N.m),MI y (N.m),MI z (N.m),norme MI (N.m),norme MI arrondie (N.m)\r\n";
  for (const ExportPoint& p : points) {
    csv += std::to_string(p.index) + "," + shortestDecimal(p.x) + "," +
           shortestDecimal(p.moment.x) + "," + shortestDecimal(p.moment.y) + "," +
           shortestDecimal(p.moment.z) + "," + shortestDecimal(p.norm) + "," +
           fixedText(p.roundedNorm, 1, 0) + "\r\n";
  }
  return csv;
}
