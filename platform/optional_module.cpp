// The program's side of its optional modules: finding, loading and checking one, and the host
// table it is given.
#include "platform/optional_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "platform/ending_signals.h"

namespace {

const ModuleHost programHost{endingSignal,      endingSignalFd,      addCrashRepair,
                             removeCrashRepair, setEndingSignalHook, endProcessAtOnce};

// The folders a module may be in: beside the program, as in a build tree, then the install's
// module folder relative to the program's (bin/../lib/roteval for the usual prefix).
std::vector<std::filesystem::path> moduleFolders() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = program.parent_path();
  return {folder, folder.parent_path() / ROTEVAL_MODULE_DIR};
}

struct LoadedModule {
  const void* parts = nullptr;
  std::string whyNot;  // when parts is null
};

LoadedModule loadFrom(const std::filesystem::path& path) {
  // Never unloaded: the part's code is in it. Its symbols stay its own.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return {nullptr, "cannot load " + path.string() + ": " + dlerror()};
  auto* entry = reinterpret_cast<decltype(&rotevalModule)>(dlsym(library, "rotevalModule"));
  if (entry == nullptr) return {nullptr, path.string() + " is not a module of this program"};
  const ModuleExports* exports = entry(moduleInterfaceVersion, &programHost);
  if (exports == nullptr) return {nullptr, path.string() + " is not a module of this program"};
  if (exports->interfaceVersion != moduleInterfaceVersion) {
    return {nullptr, path.string() + " is a module of interface version " +
                         std::to_string(exports->interfaceVersion) + ", this program needs " +
                         std::to_string(moduleInterfaceVersion)};
  }
  return {exports->parts, {}};
}

LoadedModule load(const OptionalModule& module) {
  if (!module.built) return {nullptr, module.notBuilt};
  for (const std::filesystem::path& folder : moduleFolders()) {
    const std::filesystem::path path = folder / module.fileName;
    std::error_code error;
    if (std::filesystem::exists(path, error)) return loadFrom(path);
  }
  return {nullptr, std::string("the module ") + module.fileName +
                       " is not installed beside the program or in its " ROTEVAL_MODULE_DIR
                       " folder"};
}

}  // namespace

const void* loadOptionalModule(const OptionalModule& module, std::string& whyNot) {
  static std::map<std::string, LoadedModule> loaded;
  auto [place, isNew] = loaded.try_emplace(module.fileName);
  if (isNew) place->second = load(module);
  if (place->second.parts == nullptr) whyNot = place->second.whyNot;
  return place->second.parts;
}
