// Finding and loading a module of the program: beside it, then in the install's folder.
#include "platform/program_module.h"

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

void* loadModuleEntry(const char* fileName, const char* entry, std::string& whyNot) {
  for (const std::filesystem::path& folder : moduleFolders()) {
    const std::filesystem::path path = folder / fileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    // Never unloaded: the part's code is in it. Its symbols stay its own.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      whyNot = std::string("cannot load ") + path.string() + ": " + dlerror();
      return nullptr;
    }
    void* address = dlsym(module, entry);
    if (address == nullptr) whyNot = path.string() + " is not a module of this program";
    return address;
  }
  whyNot = std::string("the module ") + fileName +
           " is not installed beside the program or in its " ROTEVAL_MODULE_DIR " folder";
  return nullptr;
}
