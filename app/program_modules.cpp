// The program's optional modules, each loaded when its part is first used.
#include "app/program_modules.h"

#include "displays/displays.h"
#include "platform/optional_module.h"

namespace {

constexpr OptionalModule windowModule{"roteval-window.so", ROTEVAL_WINDOW_MODULE,
                                      "the window display is not built into this program"};
constexpr OptionalModule terminalModule{"roteval-terminal.so", ROTEVAL_TERMINAL_MODULE,
                                        "it is not built into this program"};
constexpr OptionalModule spreadsheetModule{"roteval-spreadsheet.so", ROTEVAL_SPREADSHEET_MODULE,
                                           "the spreadsheet is not built into this program"};

std::unique_ptr<Display> openModuleDisplay(const OptionalModule& module, std::string& whyNot) {
  const auto* display = static_cast<const DisplayModule*>(loadOptionalModule(module, whyNot));
  if (display == nullptr) return nullptr;
  return display->open(whyNot);
}

std::string writeWorkbookThroughModule(const std::filesystem::path& path,
                                       const PointWorkbook& contents) {
  std::string whyNot;
  const auto* spreadsheet =
      static_cast<const SpreadsheetModule*>(loadOptionalModule(spreadsheetModule, whyNot));
  if (spreadsheet == nullptr) return whyNot;
  return spreadsheet->write(path, contents);
}

}  // namespace

std::unique_ptr<Display> openWindowDisplay(std::string& whyNot) {
  return openModuleDisplay(windowModule, whyNot);
}

std::unique_ptr<Display> openTerminalDisplay(std::string& whyNot) {
  return openModuleDisplay(terminalModule, whyNot);
}

PointWorkbookWriter programWorkbookWriter() {
  return spreadsheetModule.built ? writeWorkbookThroughModule : nullptr;
}
