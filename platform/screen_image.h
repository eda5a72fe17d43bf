// Draws the emulated PC's screen into an RGB image, as the monitor showed it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

inline constexpr int textImageWidth = textColumns * 8;  // 640: 8×16 font cells
inline constexpr int textImageHeight = textRows * 16;   // 400

// Row-major pixels, three bytes (red, green, blue) each.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Row-major pixels as indices into the VGA palette (0..15).
struct PaletteImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
};

// A text screen becomes 640×400 (the 8×16 font in each cell's colours; attribute bit 7 is the
// bright background, there is no blinking), a graphics screen 640×480 from its palette indices.
// With `showCursor`, the text cursor is an underline on the two bottom rows of its cell.
RgbImage renderScreen(const Screen& screen, bool showCursor);
// The same picture as palette indices, which a snapshot stores as they are.
PaletteImage renderScreenIndices(const Screen& screen, bool showCursor);
