// The graphics screen as a pixel picture for a terminal's graphics (sixel or kitty): the
// framebuffer enlarged by whole pixels, in exactly the 16 colours of the screen, never blended.
#pragma once

#include <string>

#include "platform/screen.h"

// The size of a picture in the terminal's pixels.
struct PictureSize {
  int width;
  int height;
  bool operator==(const PictureSize&) const = default;
};

// The largest picture that fits in `available` pixels: the framebuffer times the largest whole
// factor that fits; where even the framebuffer's own size does not fit, the framebuffer shrunk
// with its proportions kept (each pixel still the framebuffer's pixel it lies over, so that a
// line one pixel thin may fall between them).
PictureSize pictureSizeWithin(PictureSize available);

// The framebuffer column of picture column `x` in a picture `pictureWidth` wide, and likewise
// for rows: each picture pixel shows the framebuffer pixel it lies over.
constexpr int framebufferColumnOf(int x, int pictureWidth) {
  return x * graphicsWidth / pictureWidth;
}
constexpr int framebufferRowOf(int y, int pictureHeight) {
  return y * graphicsHeight / pictureHeight;
}

// A DEC sixel picture ("ESC P … q" … "ESC \") of the framebuffer at `size`: its 16 colour
// registers set to the screen's palette, every pixel painted (black too, whatever the
// terminal's background).
std::string sixelPicture(const Screen& screen, PictureSize size);

// A kitty graphics picture of the framebuffer at `size`, sent in chunks as a PNG of 16
// palette colours (a few kilobytes where raw RGB would take megabytes), placed at the cursor
// without moving it and without an answer from the terminal.
std::string kittyPicture(const Screen& screen, PictureSize size);
