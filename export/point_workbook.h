// The sweep as a spreadsheet, KIMVEL<n>.xlsx: numbers as numbers and headers with their units,
// so that it opens in columns whatever the spreadsheet's language (a CSV with decimal points
// does not in a French one).
#pragma once

#include <filesystem>
#include <string>

// Whether this build writes spreadsheets (it needs libxlsxwriter when it is configured).
bool pointWorkbookBuilt();

// Writes the workbook of the torsor in torsorState to `path`, through `path` + ".part": a sheet
// "Résultats", one row per point of the sweep from −N to N, and a sheet "Torseur" with O, Ro,
// Mo and the invariants. Returns why it could not be written, else "".
std::string writePointWorkbook(const std::filesystem::path& path);
