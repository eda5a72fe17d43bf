// The window display: one SDL2 window that shows both screen modes, scaled by a whole factor.
#pragma once

// Opened through openWindowDisplay (displays/displays.h); what is declared here is its placing
// rule, for the tests.

// Where a screen image of contentWidth × contentHeight pixels stands in the window's output.
struct WindowPlace {
  int x, y, width, height;
  int factor;  // each screen pixel is factor × factor output pixels
  bool operator==(const WindowPlace&) const = default;
};

// The window's first scale: the largest whole factor at which the content fits in nine tenths
// of the usable display area, at least 1.
int startScaleFactor(int contentWidth, int contentHeight, int usableWidth, int usableHeight);

// The content in an output of outputWidth × outputHeight: the largest whole factor that fits
// (at least 1), centred, the rest black. Whole factors keep every pixel square and crisp.
WindowPlace placeContent(int contentWidth, int contentHeight, int outputWidth, int outputHeight);
