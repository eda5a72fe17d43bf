// One whole run of the program on a display, from power-on to the last screen.
#pragma once

#include <string>

#include "app/program_flow.h"
#include "platform/display.h"

struct RunOutcome {
  int status;
  std::string message;  // why the run ended early (printed on standard error), else empty
};

// Starts the machine on `display`, resets the torsor state, runs the program (`beforeDrawing`
// and `afterDrawing` told of each drawing) and unwinds any early end; a report file still open
// is closed with what it holds. The display has shown its last screen on return.
RunOutcome runOnDisplay(Display& display, const AfterDrawing& afterDrawing = {},
                        const BeforeDrawing& beforeDrawing = {});
