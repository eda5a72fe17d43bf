// The program writes the spreadsheet through a module of its own, roteval-spreadsheet.so, loaded
// at the first workbook of a run, so that a run that writes none does not load libxlsxwriter and
// the zip and crypto libraries under it. The module defines the one entry below; the tests link
// the workbook directly.
#pragma once

#include <filesystem>
#include <string>

inline constexpr const char* spreadsheetModuleFile = "roteval-spreadsheet.so";

// The entry the spreadsheet module defines: writePointWorkbook (export/point_workbook.h) of
// `path`, with what it returns in `failure`.
extern "C" void rotevalWritePointWorkbook(const std::filesystem::path* path, std::string* failure);
inline constexpr const char* spreadsheetModuleEntry = "rotevalWritePointWorkbook";
