// Finding and loading a display module: beside the program, then in the install's folder.
#include "displays/display_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The folders a module may be in: beside the program, as in a build tree, then the install's
// module folder relative to the program's (bin/../lib/roteval for the usual prefix).
std::vector<std::filesystem::path> moduleFolders() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = program.parent_path();
  return {folder, folder.parent_path() / ROTEVAL_MODULE_DIR};
}

}  // namespace

std::unique_ptr<Display> openModuleDisplay(const char* fileName, std::string& whyNot) {
  for (const std::filesystem::path& folder : moduleFolders()) {
    const std::filesystem::path path = folder / fileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    // Kept loaded to the end: the display's code is in it. Its symbols stay its own.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      whyNot = std::string("cannot load ") + path.string() + ": " + dlerror();
      return nullptr;
    }
    auto* open = reinterpret_cast<decltype(&rotevalOpenDisplay)>(dlsym(module, displayModuleEntry));
    if (open == nullptr) {
      whyNot = path.string() + " is not a display module of this program";
      return nullptr;
    }
    return std::unique_ptr<Display>(open(&whyNot));
  }
  whyNot = std::string("the display module ") + fileName +
           " is not installed beside the program or in its " ROTEVAL_MODULE_DIR " folder";
  return nullptr;
}
