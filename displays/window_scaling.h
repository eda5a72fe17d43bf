// Where the window shows the screen: as large as its output allows, pixels kept sharp.
#pragma once

// Where a screen image of contentWidth × contentHeight pixels stands in the window's output.
// The image is first enlarged factor times by whole pixels; when `smooth`, it is then brought
// to width × height by linear scaling, which softens only the edges of each pixel (at most one
// output pixel), the way emulators show old screens.
struct WindowPlace {
  int x, y, width, height;
  int factor;
  bool smooth = false;
  bool operator==(const WindowPlace&) const = default;
};

// The content in an output of outputWidth × outputHeight, centred, the rest black, its
// proportions kept. A whole factor where it fills at least nine tenths of what the output
// allows (every pixel square and crisp); otherwise the image fills the output, from the next
// whole factor brought down smoothly; an output smaller than the content shows it smaller.
WindowPlace placeContent(int contentWidth, int contentHeight, int outputWidth, int outputHeight);
