// The spreadsheet as a module of its own (platform/optional_module.h).
#include "export/point_workbook.h"
#include "platform/optional_module.h"

extern "C" const ModuleExports* rotevalModule(std::uint32_t programVersion,
                                              const ModuleHost* host) {
  static const SpreadsheetModule spreadsheet{writePointWorkbook};
  return enterModule(programVersion, host, &spreadsheet);
}
