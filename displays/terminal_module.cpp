// The terminal display as a module of its own (platform/optional_module.h).
#include "displays/displays.h"
#include "platform/optional_module.h"

extern "C" const ModuleExports* rotevalModule(std::uint32_t programVersion,
                                              const ModuleHost* host) {
  static const DisplayModule terminal{openTerminalDisplay};
  return enterModule(programVersion, host, &terminal);
}
