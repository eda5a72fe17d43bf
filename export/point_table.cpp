// The sweep's points as a CSV table for spreadsheets and plotting, one row at a time.
#include "export/point_table.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "export/markup_text.h"
#include "platform/number_text.h"
#include "torsor/torsor_math.h"

ExportPoint sweptPoint(int i) {
  const double x = static_cast<double>(static_cast<std::int64_t>(i) * torsorState.step);
  const Vec3 moment = transportedMoment({x, 0, 0});
  return ExportPoint{i, x, moment, vectorNorm(moment), roundedNorm(moment)};
}

namespace {

// A whole number as the report writes it: its digits, straight, while it fits in 64 bits.
void appendRoundedNorm(std::string& row, double v) {
  if (v >= 0 && v < 1e18) {
    std::array<char, 24> text{};
    row.append(
        text.data(),
        std::to_chars(text.data(), text.data() + text.size(), static_cast<long long>(v)).ptr);
  } else {
    appendFixedText(row, v, 1, 0);
  }
}

}  // namespace

// Each row is formatted into one reused buffer, then written: no allocation per cell.
void writePointTableCsv(std::ostream& out) {
  out << "indice,x (cm),MI x (N.m),MI y (N.m),MI z (N.m),norme MI (N.m),norme MI arrondie (N.m)"
         "\r\n";
  std::string row;
  for (int i = -torsorState.pointCount; i <= torsorState.pointCount; ++i) {
    const ExportPoint p = sweptPoint(i);
    row.clear();
    row += std::to_string(p.index);
    for (const double v : {p.x, p.moment.x, p.moment.y, p.moment.z, p.norm}) {
      row += ',';
      row += shortestDecimal(v);
    }
    row += ',';
    appendRoundedNorm(row, p.roundedNorm);
    row += "\r\n";
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
}
