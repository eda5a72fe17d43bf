// A screen as a pixel picture for a terminal's graphics (sixel or kitty): the screen's image
// enlarged by whole pixels, or shrunk with every line kept, in exactly its 16 colours, never
// blended.
#pragma once

#include <string>

#include "platform/screen_image.h"

// The size of a picture in the terminal's pixels.
struct PictureSize {
  int width;
  int height;
  bool operator==(const PictureSize&) const = default;
};

// The largest picture of a screen image of `screen` pixels within `available` pixels: the image
// times the largest whole factor that fits; where even its own size does not fit, the image
// shrunk with its proportions kept.
PictureSize pictureSizeWithin(PictureSize available, PictureSize screen);

// Shrunk to `size` (at most the image's own size): each picture pixel stands for a block of the
// image's pixels and shows, of the colours in its block, the one that covers the least of the
// whole image. A line is rarer than the ground it is drawn on, so that a line one pixel thin
// stays whole where taking one pixel of each block would let it fall between two of them (the
// "n" of "points" losing a stem).
PaletteImage shrinkKeepingLines(const PaletteImage& image, PictureSize size);

// What a terminal is sent: an image in palette indices, each of its pixels shown as a square of
// `factor` × `factor` of the terminal's pixels.
struct Picture {
  PaletteImage image;
  int factor = 1;
  PictureSize size() const { return {image.width * factor, image.height * factor}; }
};
// The picture of `screen` (renderScreenIndices) at `size`, from pictureSizeWithin.
Picture pictureAt(PaletteImage screen, PictureSize size);

// A DEC sixel picture ("ESC P … q" … "ESC \"): its 16 colour registers set to the screen's
// palette, every pixel painted (black too, whatever the terminal's background).
std::string sixelPicture(const Picture& picture);

// A kitty graphics picture, sent in chunks as a PNG of 16 palette colours (a few kilobytes
// where raw RGB would take megabytes), placed at the cursor without moving it and without an
// answer from the terminal.
std::string kittyPicture(const Picture& picture);
