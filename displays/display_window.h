// The window display: one SDL2 window that shows both screen modes, scaled to fill it sharply.
#pragma once

#include "displays/window_scaling.h"

// Opened through openWindowDisplay (displays/displays.h); what is declared here is its sizing
// rule, for the tests, beside its placing rule (displays/window_scaling.h).

// The window's first scale: the largest whole factor at which the content fits in nine tenths
// of the usable display area, at least 1.
int startScaleFactor(int contentWidth, int contentHeight, int usableWidth, int usableHeight);
