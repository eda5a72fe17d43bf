// Built without libxlsxwriter: no spreadsheet is written, and none is asked for.
#include "export/point_workbook.h"

bool pointWorkbookBuilt() { return false; }

std::string writePointWorkbook(const std::filesystem::path&) { return {}; }
