// Draws the emulated PC's screen into an image, as the monitor showed it: straight into pixels
// of four bits, two to a byte, which a snapshot's PNG stores as they are.
#include "platform/screen_image.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bitmap_font.h"
#include "platform/palette.h"

namespace {

constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
constexpr std::size_t cellBytes = cellWidth / 2;  // a cell's row of pixels, packed
// The cursor underline covers these glyph rows.
constexpr int cursorFirstRow = 14;
constexpr int cursorLastRow = 15;

bool cursorCovers(const Screen& screen, int column, int row, int glyphRow) {
  return column == screen.cursorColumn && row == screen.cursorRow && glyphRow >= cursorFirstRow &&
         glyphRow <= cursorLastRow;
}

// Each glyph row's 8 bits as 8 pixels of four bits, 0xF (lit) or 0, in the order of the packed
// pixels in memory: the left pixel of each byte in its high half.
struct GlyphRowMasks {
  std::uint32_t masks[256];
  constexpr GlyphRowMasks() : masks() {
    for (int bits = 0; bits < 256; ++bits) {
      for (int pixel = 0; pixel < cellWidth; ++pixel) {
        if ((bits & (0x80 >> pixel)) == 0) continue;
        const int byte = pixel / 2;
        const int shift = 8 * (std::endian::native == std::endian::little ? byte : 3 - byte) +
                          (pixel % 2 == 0 ? 4 : 0);
        masks[bits] |= std::uint32_t{0xF} << shift;
      }
    }
  }
};
constexpr GlyphRowMasks glyphRowMasks;

// A cell's 8 pixels of a glyph row at once: the foreground where the row is lit.
void drawCell(const Screen& screen, int column, int row, bool showCursor, std::uint8_t* rows,
              std::size_t stride) {
  constexpr std::uint32_t everyNibble = 0x1111'1111;
  const TextCell& cell = screen.cell(column, row);
  const std::uint32_t foreground = (cell.attribute & 0x0Fu) * everyNibble;
  const std::uint32_t background = (cell.attribute >> 4u) * everyNibble;
  std::uint8_t* out = rows + static_cast<std::size_t>(row - 1) * cellHeight * stride +
                      static_cast<std::size_t>(column - 1) * cellBytes;
  for (int glyphRow = 0; glyphRow < cellHeight; ++glyphRow, out += stride) {
    const bool underline = showCursor && cursorCovers(screen, column, row, glyphRow);
    const std::uint8_t bits = underline ? 0xFF : cp437Font8x16[cell.code][glyphRow];
    const std::uint32_t lit = glyphRowMasks.masks[bits];
    const std::uint32_t pixels = (foreground & lit) | (background & ~lit);
    std::memcpy(out, &pixels, sizeof pixels);
  }
}

void drawText(const Screen& screen, bool showCursor, std::uint8_t* rows, std::size_t stride) {
  for (int row = 1; row <= textRows; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      drawCell(screen, column, row, showCursor, rows, stride);
    }
  }
}

// `count` indices (a multiple of 8) as `count` / 2 bytes. The device keeps the low four bits of
// an index, as the screen shows them. With SSE2, 32 at a time: each pair of bytes becomes one
// 16-bit lane holding the packed byte, and 16 lanes close up into 16 bytes (packuswb). On other
// little-endian machines, 8 at a time in a 64-bit word in the same way.
void packIndices(const std::uint8_t* indices, std::uint8_t* out, int count) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i lowHalf = _mm_set1_epi16(0x000F);
  const auto pairs = [&](const std::uint8_t* at) {
    const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(lanes, lowHalf), 4),
                        _mm_and_si128(_mm_srli_epi16(lanes, 8), lowHalf));
  };
  for (; x + 32 <= count; x += 32) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x / 2),
                     _mm_packus_epi16(pairs(indices + x), pairs(indices + x + 16)));
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    for (; x < count; x += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, indices + x, sizeof word);
      word &= 0x0F0F'0F0F'0F0F'0F0F;
      word = ((word << 4) | (word >> 8)) & 0x00FF'00FF'00FF'00FF;
      word = (word | (word >> 8)) & 0x0000'FFFF'0000'FFFF;
      const auto packed = static_cast<std::uint32_t>(word | (word >> 16));
      std::memcpy(out + x / 2, &packed, sizeof packed);
    }
  } else {
    for (; x < count; x += 2) {
      out[x / 2] = static_cast<std::uint8_t>((indices[x] & 0x0F) << 4 | (indices[x + 1] & 0x0F));
    }
  }
}

void drawGraphics(const Screen& screen, std::uint8_t* rows, std::size_t stride) {
  static_assert(graphicsWidth % 8 == 0);
  for (int y = 0; y < graphicsHeight; ++y) {
    packIndices(&screen.pixels[static_cast<std::size_t>(y) * graphicsWidth],
                rows + static_cast<std::size_t>(y) * stride, graphicsWidth);
  }
}

// The pixels of each byte of packed indices, the left one first, `PixelBytes` bytes each:
// red, green, blue, then an opaque alpha when there are four.
template <std::size_t PixelBytes>
struct PixelPairs {
  std::uint8_t bytes[256][2 * PixelBytes];
  constexpr PixelPairs() : bytes() {
    for (int pair = 0; pair < 256; ++pair) {
      for (int half = 0; half < 2; ++half) {
        const Rgb& colour = vgaPalette[half == 0 ? pair >> 4 : pair & 0x0F];
        std::uint8_t* pixel = bytes[pair] + half * PixelBytes;
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
        if constexpr (PixelBytes == 4) pixel[3] = 0xFF;
      }
    }
  }
};
template <std::size_t PixelBytes>
constexpr PixelPairs<PixelBytes> pixelPairs;

// Two pixels a byte of indices, one copy each; a row of odd width ends on the high half alone.
template <std::size_t PixelBytes>
void colourPixels(const PaletteImage& indexed, std::uint8_t* out) {
  const auto& pairs = pixelPairs<PixelBytes>;
  const std::size_t wholePairs = static_cast<std::size_t>(std::max(indexed.width, 0)) / 2;
  for (int y = 0; y < indexed.height; ++y) {
    const std::uint8_t* row = &indexed.packed[static_cast<std::size_t>(y) * indexed.rowBytes()];
    for (std::size_t i = 0; i < wholePairs; ++i, out += 2 * PixelBytes) {
      std::memcpy(out, pairs.bytes[row[i]], 2 * PixelBytes);
    }
    if (indexed.width % 2 != 0) {
      std::memcpy(out, pairs.bytes[row[wholePairs]], PixelBytes);
      out += PixelBytes;
    }
  }
}

}  // namespace

ImageSize screenImageSize(const Screen& screen) {
  if (screen.mode == ScreenMode::text) return {textImageWidth, textImageHeight};
  return {graphicsWidth, graphicsHeight};
}

void drawScreenIndices(const Screen& screen, bool showCursor, std::uint8_t* rows,
                       std::size_t stride) {
  if (screen.mode == ScreenMode::text) {
    drawText(screen, showCursor, rows, stride);
  } else {
    drawGraphics(screen, rows, stride);
  }
}

PaletteImage blankPaletteImage(int width, int height) {
  return PaletteImage{width, height,
                      std::vector<std::uint8_t>(packedRowBytes(width) *
                                                static_cast<std::size_t>(std::max(height, 0)))};
}

PaletteImage renderScreenIndices(const Screen& screen, bool showCursor) {
  const ImageSize size = screenImageSize(screen);
  PaletteImage image = blankPaletteImage(size.width, size.height);
  drawScreenIndices(screen, showCursor, image.packed.data(), image.rowBytes());
  return image;
}

void paletteImageToPixels(const PaletteImage& indexed, PixelFormat format, PixelImage& image) {
  image.width = indexed.width;
  image.height = indexed.height;
  image.format = format;
  image.bytes.resize(static_cast<std::size_t>(std::max(indexed.width, 0)) *
                     static_cast<std::size_t>(std::max(indexed.height, 0)) * bytesPerPixel(format));
  // The format is chosen once a picture, so that the loop over its pixels has no choice left.
  if (format == PixelFormat::rgb) {
    colourPixels<3>(indexed, image.bytes.data());
  } else {
    colourPixels<4>(indexed, image.bytes.data());
  }
}

PixelImage renderScreen(const Screen& screen, bool showCursor, PixelFormat format) {
  PixelImage image;
  paletteImageToPixels(renderScreenIndices(screen, showCursor), format, image);
  return image;
}
