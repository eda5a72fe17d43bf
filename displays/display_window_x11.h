// What the window does when the X server or another client takes its connection or its window
// away. The X library would otherwise print its error and exit() the process, the report's
// buffer unwritten.
#pragma once

#include <string>

// From now on: a connection that breaks (the X server gone, `xdotool windowkill`) ends the
// process at once as a lost display (platform/ending_signals.h: endProcessAtOnce), the report's
// buffer written; any other X error (the window destroyed by another client) is noted, and a
// byte is written to `wakeFd` (when not -1) so that the waiting window looks at it. Called
// before SDL starts its video, and again once the window's wake is there.
void catchX11Errors(int wakeFd);

// The X error noted since catchX11Errors ("X error BadWindow ..."), or empty.
std::string x11Failure();
