// Opening the display of a display module.
#include "displays/display_module.h"

#include "platform/program_module.h"

std::unique_ptr<Display> openModuleDisplay(const char* fileName, std::string& whyNot) {
  auto* open = reinterpret_cast<decltype(&rotevalOpenDisplay)>(
      loadModuleEntry(fileName, displayModuleEntry, whyNot));
  if (open == nullptr) return nullptr;
  return std::unique_ptr<Display>(open(&whyNot));
}
