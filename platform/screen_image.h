// Draws the emulated PC's screen into an image, as the monitor showed it: in its 16 colours for
// PNG files, in the pixels of a display's format for the displays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/screen.h"

inline constexpr int textImageWidth = textColumns * 8;  // 640: 8×16 font cells
inline constexpr int textImageHeight = textRows * 16;   // 400

// How a pixel lies in memory: its red, green and blue bytes in that order, then with rgba an
// opaque alpha byte (a canvas's ImageData).
enum class PixelFormat { rgb, rgba };
constexpr std::size_t bytesPerPixel(PixelFormat format) {
  return format == PixelFormat::rgb ? 3 : 4;
}

// Row-major pixels of one format, each row right after the one above.
struct PixelImage {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::rgb;
  std::vector<std::uint8_t> bytes;
};

// The bytes of a row of `width` pixels of four bits, two to a byte.
inline std::size_t packedRowBytes(int width) { return (static_cast<std::size_t>(width) + 1) / 2; }

// Row-major pixels as indices into the VGA palette (0..15), two to a byte with the left one in
// the high four bits, each row starting on a byte of its own: the rows of a PNG of bit depth 4.
struct PaletteImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> packed;
  std::size_t rowBytes() const { return packedRowBytes(width); }
};
// A width × height image whose every pixel is colour 0.
PaletteImage blankPaletteImage(int width, int height);

// A text screen becomes 640×400 (the 8×16 font in each cell's colours; attribute bit 7 is the
// bright background, there is no blinking), a graphics screen 640×480 from its palette indices.
// With `showCursor`, the text cursor is an underline on the two bottom rows of its cell.
PaletteImage renderScreenIndices(const Screen& screen, bool showCursor);
// The same picture's size, and its rows drawn at `rows`, row y at rows + y × stride, for a
// writer that keeps bytes of its own between them (a PNG's filter bytes).
struct ImageSize {
  int width = 0;
  int height = 0;
};
ImageSize screenImageSize(const Screen& screen);
void drawScreenIndices(const Screen& screen, bool showCursor, std::uint8_t* rows,
                       std::size_t stride);

// The palette's colours of `indexed` as pixels of `format`, in `image`, whose room is kept for
// the next picture: every picture a display or the browser is given comes from here.
void paletteImageToPixels(const PaletteImage& indexed, PixelFormat format, PixelImage& image);
// The picture of `screen`, as renderScreenIndices draws it, in pixels of `format`.
PixelImage renderScreen(const Screen& screen, bool showCursor, PixelFormat format);
