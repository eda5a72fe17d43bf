// The values of the sweep's points as the export keeps them, and their CSV table.
#pragma once

#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "torsor/torsor_state.h"

struct ExportPoint {
  int index = 0;           // i, from −N to N
  double x = 0;            // pointI.x, cm
  Vec3 moment;             // momentI, N.m
  double norm = 0;         // |momentI| before rounding, N.m
  double roundedNorm = 0;  // momentINorm, the norm the report shows
};

// The point of index `i` of the sweep in torsorState, worked out as the sweep works it out:
// I = (i × step, 0, 0), its moment and the moment's norms.
ExportPoint sweptPoint(int i);
// Every point of the sweep, from −N to N.
std::vector<ExportPoint> sweptPoints();

// The CSV table's first row: its columns' names and units.
inline constexpr std::string_view pointTableCsvHeader =
    "indice,x (cm),MI x (N.m),MI y (N.m),MI z (N.m),norme MI (N.m),norme MI arrondie (N.m)\r\n";

// UTF-8, comma-separated, CR LF line ends (RFC 4180): a header row, then one row per point.
// Reals in their shortest exact form; the rounded norm as the report writes it.
void writePointTableCsv(std::ostream& out, std::span<const ExportPoint> points);
