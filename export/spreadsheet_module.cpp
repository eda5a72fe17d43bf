// The spreadsheet as a module of its own (export/spreadsheet_module.h).
#include "export/spreadsheet_module.h"

#include "export/point_workbook.h"

extern "C" void rotevalWritePointWorkbook(const std::filesystem::path* path, std::string* failure) {
  *failure = writePointWorkbook(*path);
}
