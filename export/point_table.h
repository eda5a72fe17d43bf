// The values of the sweep's points as the export keeps them, and their CSV table.
#pragma once

#include <string>
#include <vector>

#include "torsor/torsor_state.h"

struct ExportPoint {
  int index = 0;           // i, from −N to N
  double x = 0;            // pointI.x, cm
  Vec3 moment;             // momentI, N.m
  double norm = 0;         // |momentI| before rounding, N.m
  double roundedNorm = 0;  // momentINorm, the norm the report shows
};

// UTF-8, comma-separated, CR LF line ends (RFC 4180): a header row, then one row per point in
// the order given. Reals in their shortest exact form; the rounded norm as the report writes it.
std::string pointTableCsv(const std::vector<ExportPoint>& points);
