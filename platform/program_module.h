// Loading the program's modules (cmake/modules.cmake): shared objects of its own that hold the
// parts needing a library of their own (the window, the terminal, the spreadsheet), loaded only
// when that part is used, so that a run without it does not load the library.
#pragma once

#include <string>

// The address of the function `entry` in the module `fileName` (e.g. "roteval-window.so"),
// loaded from beside the program (a build tree) or from the install's module folder and kept
// loaded to the end of the run; or nullptr with the reason in `whyNot`.
void* loadModuleEntry(const char* fileName, const char* entry, std::string& whyNot);
