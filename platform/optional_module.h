// The program's optional modules: shared objects of its own that hold the parts needing a
// library of their own (the window, the terminal, the spreadsheet), loaded only when that part
// is used, so that a run without it does not load the library.
//
// The program and a module meet through the module's one entry and two tables, nothing else:
// the program exports no symbol, and a module takes none from it. The program gives the calls
// whose state belongs to the whole process (the ending signals, the crash repairs), so that
// there is one of each; the module gives its version and its parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Raised whenever ModuleHost, ModuleExports or a part's table changes: a module of another
// version is refused.
inline constexpr std::uint32_t moduleInterfaceVersion = 1;

// The program's calls that a module makes (platform/ending_signals.h says what each does).
struct ModuleHost {
  int (*endingSignal)();
  int (*endingSignalFd)();
  void (*addCrashRepair)(void (*repair)());
  void (*removeCrashRepair)(void (*repair)());
  void (*setEndingSignalHook)(void (*hook)());
  void (*endProcessAtOnce)(int status, std::string_view line);  // never returns
};

// What a module gives: its interface version first, in every version, then its parts' table
// (DisplayModule of displays/displays.h, SpreadsheetModule of export/point_workbook.h).
struct ModuleExports {
  std::uint32_t interfaceVersion;
  const void* parts;
};

// The entry of every module: takes the program's host when `programVersion` is its own, and
// gives its exports either way, so that a mismatch is said with both versions.
extern "C" const ModuleExports* rotevalModule(std::uint32_t programVersion, const ModuleHost* host);

// One optional module, as the program knows it.
struct OptionalModule {
  const char* fileName;  // e.g. "roteval-window.so"
  bool built;            // whether this build made it
  const char* notBuilt;  // what to say of it when it did not
};

// The parts' table of `module`, loaded at the first call from beside the program (a build tree)
// or from the install's module folder and kept loaded to the end of the run; or nullptr with
// one line in `whyNot`, the same at every call.
const void* loadOptionalModule(const OptionalModule& module, std::string& whyNot);

// For a module's entry: remembers `host` when `programVersion` is the module's own, and gives
// the module's exports with `parts`.
const ModuleExports* enterModule(std::uint32_t programVersion, const ModuleHost* host,
                                 const void* parts);
