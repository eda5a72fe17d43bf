// The program's window display: loaded from its module when chosen.
#include "displays/display_module.h"
#include "displays/displays.h"

std::unique_ptr<Display> openWindowDisplay(std::string& whyNot) {
  return openModuleDisplay("roteval-window.so", whyNot);
}
