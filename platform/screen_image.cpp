// Draws the emulated PC's screen into an RGB image, as the monitor showed it.
#include "platform/screen_image.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/bitmap_font.h"
#include "platform/palette.h"

namespace {

constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
// The cursor underline covers these glyph rows.
constexpr int cursorFirstRow = 14;
constexpr int cursorLastRow = 15;

bool cursorCovers(const Screen& screen, int column, int row, int glyphRow) {
  return column == screen.cursorColumn && row == screen.cursorRow && glyphRow >= cursorFirstRow &&
         glyphRow <= cursorLastRow;
}

// Each glyph row's 8 bits as 8 bytes of 0xFF (lit) or 0, in the order of the pixels in memory.
struct GlyphRowMasks {
  std::uint64_t masks[256];
  constexpr GlyphRowMasks() : masks() {
    for (int bits = 0; bits < 256; ++bits) {
      for (int bit = 0; bit < cellWidth; ++bit) {
        const int byte = std::endian::native == std::endian::little ? bit : cellWidth - 1 - bit;
        if ((bits & (0x80 >> bit)) != 0) masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
      }
    }
  }
};
constexpr GlyphRowMasks glyphRowMasks;

// A cell's 8 pixels of a glyph row at once: the foreground where the row is lit.
void drawCell(PaletteImage& image, const Screen& screen, int column, int row, bool showCursor) {
  constexpr std::uint64_t everyByte = 0x0101'0101'0101'0101;
  const TextCell& cell = screen.cell(column, row);
  const std::uint64_t foreground = (cell.attribute & 0x0Fu) * everyByte;
  const std::uint64_t background = (cell.attribute >> 4u) * everyByte;
  const int left = (column - 1) * cellWidth;
  const int top = (row - 1) * cellHeight;
  for (int glyphRow = 0; glyphRow < cellHeight; ++glyphRow) {
    const bool underline = showCursor && cursorCovers(screen, column, row, glyphRow);
    const std::uint8_t bits = underline ? 0xFF : cp437Font8x16[cell.code][glyphRow];
    const std::uint64_t lit = glyphRowMasks.masks[bits];
    const std::uint64_t pixels = (foreground & lit) | (background & ~lit);
    std::memcpy(&image.indices[static_cast<std::size_t>(top + glyphRow) * image.width + left],
                &pixels, sizeof pixels);
  }
}

PaletteImage renderText(const Screen& screen, bool showCursor) {
  PaletteImage image{textImageWidth, textImageHeight,
                     std::vector<std::uint8_t>(std::size_t{textImageWidth} * textImageHeight)};
  for (int row = 1; row <= textRows; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      drawCell(image, screen, column, row, showCursor);
    }
  }
  return image;
}

PaletteImage renderGraphics(const Screen& screen) {
  PaletteImage image{graphicsWidth, graphicsHeight,
                     std::vector<std::uint8_t>(screen.pixels.begin(), screen.pixels.end())};
  for (std::uint8_t& index : image.indices) index &= 0x0F;
  return image;
}

}  // namespace

PaletteImage renderScreenIndices(const Screen& screen, bool showCursor) {
  return screen.mode == ScreenMode::text ? renderText(screen, showCursor) : renderGraphics(screen);
}

RgbImage renderScreen(const Screen& screen, bool showCursor) {
  const PaletteImage indexed = renderScreenIndices(screen, showCursor);
  RgbImage image{indexed.width, indexed.height,
                 std::vector<std::uint8_t>(indexed.indices.size() * 3)};
  std::uint8_t* out = image.rgb.data();
  for (const std::uint8_t index : indexed.indices) {
    const Rgb& colour = vgaPalette[index];
    *out++ = colour.r;
    *out++ = colour.g;
    *out++ = colour.b;
  }
  return image;
}
