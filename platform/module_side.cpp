// A module's side of the program's optional modules, linked into each module and never into the
// program: its entry's work, and the program's calls of platform/ending_signals.h made through
// the host table, so that a module keeps no signal state or crash repairs of its own. Should
// anything in a module pull the program's own ending_signals.cpp in, the two definitions below
// and there stop the module's link.
#include <cstdlib>

#include "platform/ending_signals.h"
#include "platform/optional_module.h"

namespace {

const ModuleHost* programHost = nullptr;

}  // namespace

const ModuleExports* enterModule(std::uint32_t programVersion, const ModuleHost* host,
                                 const void* parts) {
  static ModuleExports exports{moduleInterfaceVersion, nullptr};
  if (programVersion == moduleInterfaceVersion) {
    programHost = host;
    exports.parts = parts;
  }
  return &exports;
}

int endingSignal() { return programHost->endingSignal(); }

int endingSignalFd() { return programHost->endingSignalFd(); }

void addCrashRepair(CrashRepair repair) { programHost->addCrashRepair(repair); }

void removeCrashRepair(CrashRepair repair) { programHost->removeCrashRepair(repair); }

void setEndingSignalHook(EndingSignalHook hook) { programHost->setEndingSignalHook(hook); }

void endProcessAtOnce(int status, std::string_view line) {
  programHost->endProcessAtOnce(status, line);
  std::abort();  // the program's call never returns
}
