// The window of a build without the X library's headers: SDL's own handling of X errors.
#include "displays/display_window_x11.h"

void catchX11Errors(int) {}

std::string x11Failure() { return {}; }
