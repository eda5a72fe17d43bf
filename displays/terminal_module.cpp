// The terminal display as a module of its own (displays/display_module.h).
#include "displays/display_module.h"
#include "displays/displays.h"

extern "C" Display* rotevalOpenDisplay(std::string* whyNot) {
  return openTerminalDisplay(*whyNot).release();
}
