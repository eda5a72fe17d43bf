// The window display of a build without SDL2: it says that it is missing.
#include "displays/displays.h"

std::unique_ptr<Display> openWindowDisplay(std::string& whyNot) {
  whyNot = "the window display is not built into this program";
  return nullptr;
}
