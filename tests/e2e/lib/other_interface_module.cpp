// A module of the next interface version, which this program must refuse without calling into
// it: its exports hold no parts.
#include "platform/optional_module.h"

extern "C" const ModuleExports* rotevalModule(std::uint32_t, const ModuleHost*) {
  static const ModuleExports exports{moduleInterfaceVersion + 1, nullptr};
  return &exports;
}
