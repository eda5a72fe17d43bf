// Powering on the emulated PC for one run.
#pragma once

#include "platform/display.h"

// Resets the screen, the console and the graphics device and attaches `display`: every run
// (and every test that drives the program) starts from the same machine.
void startMachine(Display& display);
