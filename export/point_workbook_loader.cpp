// The program's spreadsheet: written by its module, which is looked for at the first workbook of
// the run and, if it cannot be loaded, named with the reason in the failure of every workbook.
#include "export/point_workbook.h"
#include "export/spreadsheet_module.h"
#include "platform/program_module.h"

namespace {

using WriteWorkbook = decltype(&rotevalWritePointWorkbook);

struct SpreadsheetModule {
  WriteWorkbook write = nullptr;
  std::string whyNot;  // why it could not be loaded, when write is null
};

const SpreadsheetModule& spreadsheetModule() {
  static const SpreadsheetModule module = [] {
    SpreadsheetModule loaded;
    loaded.write = reinterpret_cast<WriteWorkbook>(
        loadModuleEntry(spreadsheetModuleFile, spreadsheetModuleEntry, loaded.whyNot));
    return loaded;
  }();
  return module;
}

}  // namespace

bool pointWorkbookBuilt() { return true; }

std::string writePointWorkbook(const std::filesystem::path& path) {
  const SpreadsheetModule& module = spreadsheetModule();
  if (module.write == nullptr) return module.whyNot;
  std::string failure;
  module.write(&path, &failure);
  return failure;
}
