// The program's terminal display: loaded from its module when chosen.
#include "displays/display_module.h"
#include "displays/displays.h"

std::unique_ptr<Display> openTerminalDisplay(std::string& whyNot) {
  return openModuleDisplay("roteval-terminal.so", whyNot);
}
