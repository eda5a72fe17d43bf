// The cells of the report's rows, from fixedText without decimals.
#include "report/report_rows.h"

#include "platform/cp437.h"
#include "platform/number_text.h"

std::string pointCellText(double x) {
  return utf8ToCp437("│ I (0, 0, " + fixedText(x, 4, 0) + ")");
}

std::string resultantCellText(double z, double norm) {
  return utf8ToCp437("│ Ri:(0, 0, " + fixedText(z, 5, 0) + ")" + fixedText(norm, 5, 0) + " │");
}

std::string momentCellText(const Vec3& moment, double norm) {
  return " Mi:(" + fixedText(moment.x, 5, 0) + ", " + fixedText(moment.y, 5, 0) + ", " +
         fixedText(moment.z, 5, 0) + ") " + fixedText(norm, 5, 0) + "\r\n";
}
