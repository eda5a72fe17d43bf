// The window display: one SDL2 window that shows both screen modes, scaled to fill it sharply.
#pragma once

// Opened through openWindowDisplay (displays/displays.h); its rules of size and place, for the
// tests, are in displays/window_scaling.h.
#include "displays/window_scaling.h"
