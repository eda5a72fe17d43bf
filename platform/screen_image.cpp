// Draws the emulated PC's screen into an RGB image, as the monitor showed it.
#include "platform/screen_image.h"

#include <cstddef>

#include "platform/bitmap_font.h"
#include "platform/palette.h"

namespace {

constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
// The cursor underline covers these glyph rows.
constexpr int cursorFirstRow = 14;
constexpr int cursorLastRow = 15;

RgbImage blankImage(int width, int height) {
  return RgbImage{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
}

void putPixel(RgbImage& image, int x, int y, Rgb colour) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
  image.rgb[at] = colour.r;
  image.rgb[at + 1] = colour.g;
  image.rgb[at + 2] = colour.b;
}

bool cursorCovers(const Screen& screen, int column, int row, int glyphRow) {
  return column == screen.cursorColumn && row == screen.cursorRow && glyphRow >= cursorFirstRow &&
         glyphRow <= cursorLastRow;
}

void drawCell(RgbImage& image, const Screen& screen, int column, int row, bool showCursor) {
  const TextCell& cell = screen.cell(column, row);
  const Rgb foreground = vgaPalette[cell.attribute & 0x0F];
  const Rgb background = vgaPalette[cell.attribute >> 4];
  const int left = (column - 1) * cellWidth;
  const int top = (row - 1) * cellHeight;
  for (int glyphRow = 0; glyphRow < cellHeight; ++glyphRow) {
    const bool underline = showCursor && cursorCovers(screen, column, row, glyphRow);
    const std::uint8_t bits = underline ? 0xFF : cp437Font8x16[cell.code][glyphRow];
    for (int bit = 0; bit < cellWidth; ++bit) {
      const bool lit = (bits & (0x80 >> bit)) != 0;
      putPixel(image, left + bit, top + glyphRow, lit ? foreground : background);
    }
  }
}

RgbImage renderText(const Screen& screen, bool showCursor) {
  RgbImage image = blankImage(textImageWidth, textImageHeight);
  for (int row = 1; row <= textRows; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      drawCell(image, screen, column, row, showCursor);
    }
  }
  return image;
}

RgbImage renderGraphics(const Screen& screen) {
  RgbImage image = blankImage(graphicsWidth, graphicsHeight);
  for (int y = 0; y < graphicsHeight; ++y) {
    for (int x = 0; x < graphicsWidth; ++x)
      putPixel(image, x, y, vgaPalette[screen.pixel(x, y) & 0x0F]);
  }
  return image;
}

}  // namespace

RgbImage renderScreen(const Screen& screen, bool showCursor) {
  return screen.mode == ScreenMode::text ? renderText(screen, showCursor) : renderGraphics(screen);
}
