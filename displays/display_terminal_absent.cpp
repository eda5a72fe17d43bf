// The terminal display of a build without ncursesw and chafa: it says that it is missing.
#include "displays/displays.h"

std::unique_ptr<Display> openTerminalDisplay(std::string& whyNot) {
  whyNot = "it is not built into this program";
  return nullptr;
}
