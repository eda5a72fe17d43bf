// Opening the displays that show the emulated PC to a person. Which of them the program has is
// the build's choice: a display left out of the build answers with the reason instead.
//
// The program opens the window and the terminal from their modules (app/program_modules.cpp),
// whose table is a DisplayModule; the tests link their libraries and call them directly.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

// Opens the window titled "ROTEVAL", or gives nullptr and says why in `whyNot` when SDL cannot
// start its video or make the window. Only one may be open at a time; closing it ends SDL.
std::unique_ptr<Display> openWindowDisplay(std::string& whyNot);

// Opens the display on the controlling terminal (standard input and output), or gives nullptr
// and says why in `whyNot` when they are not terminals or the terminal cannot be used. Only
// one may be open at a time; closing it leaves the terminal as it was found.
std::unique_ptr<Display> openTerminalDisplay(std::string& whyNot);

// The parts' table of a display module (platform/optional_module.h).
struct DisplayModule {
  std::unique_ptr<Display> (*open)(std::string& whyNot);
};
