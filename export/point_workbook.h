// The sweep as a spreadsheet, KIMVEL<n>.xlsx: numbers as numbers and headers with their units,
// so that it opens in columns whatever the spreadsheet's language (a CSV with decimal points
// does not in a French one).
//
// The program writes it through its module roteval-spreadsheet.so (app/program_modules.cpp),
// whose table is a SpreadsheetModule, so that a run that writes none does not load
// libxlsxwriter and the zip and crypto libraries under it; the tests link it directly.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "export/point_table.h"
#include "export/torsor_invariants.h"
#include "torsor/torsor_state.h"

// What the workbook shows, all of it worked out by the export beforehand.
struct PointWorkbook {
  const TorsorState& torsor;
  const TorsorInvariants& invariants;
  std::span<const ExportPoint> points;  // the sweep, from −N to N
};

// Writes the workbook to `path`, replacing it whole once it is written: a sheet "Résultats",
// one row per point, and a sheet "Torseur" with O, Ro, Mo and the invariants. Returns why it
// could not be written, else "".
std::string writePointWorkbook(const std::filesystem::path& path, const PointWorkbook& contents);

// How the export writes a workbook; null where the build writes none.
using PointWorkbookWriter = std::string (*)(const std::filesystem::path& path,
                                            const PointWorkbook& contents);

// The parts' table of the spreadsheet module (platform/optional_module.h).
struct SpreadsheetModule {
  PointWorkbookWriter write;
};
