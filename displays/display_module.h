// The program loads the window and the terminal displays as modules of their own, only when
// one of them is chosen, so that a headless run (or --version) does not load SDL2, chafa or
// ncurses. Each module defines the one entry below; the tests link the displays directly.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

// The entry every display module defines: its display, or nullptr with the reason in
// `whyNot`, as openWindowDisplay and openTerminalDisplay (displays/displays.h) say.
extern "C" Display* rotevalOpenDisplay(std::string* whyNot);
inline constexpr const char* displayModuleEntry = "rotevalOpenDisplay";

// Loads the module `fileName` (e.g. "roteval-window.so") from beside the program (a build
// tree) or from the install's module folder, and opens its display.
std::unique_ptr<Display> openModuleDisplay(const char* fileName, std::string& whyNot);
