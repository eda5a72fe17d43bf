// Where the window shows the screen: as large as its output allows, pixels kept sharp; and how
// large the window opens.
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

struct PixelSize {
  int width, height;
  bool operator==(const PixelSize&) const = default;
};

// The content in an output of outputWidth × outputHeight, centred, the rest black, its
// proportions kept. A whole factor where it fills at least nine tenths of what the output
// allows (every pixel square and crisp); otherwise the image fills the output, from the next
// whole factor brought down smoothly; an output smaller than the content shows it smaller.
WindowPlace placeContent(int contentWidth, int contentHeight, int outputWidth, int outputHeight);

// The window's first size in a room of roomWidth × roomHeight (the display's usable area less
// the window manager's frame): the content at the largest whole factor that fits, where it
// fills at least three quarters of what the room allows; else as large as the room allows in
// the content's proportions, which placeContent then fills by its smooth step (960×720 on a
// 1280×720 projector instead of 640×480).
PixelSize firstWindowSize(int contentWidth, int contentHeight, int roomWidth, int roomHeight);
