// Sixel and kitty pictures of the framebuffer, encoded here: a few milliseconds a picture, and
// exactly the screen's colours, which a general image library would dither or blend.
#include "displays/pixel_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/palette.h"
#include "platform/png_file.h"
#include "platform/screen_image.h"

namespace {

constexpr int sixelBandHeight = 6;
constexpr int paletteSize = 16;
// Kitty takes the picture's data in pieces of at most 4096 base64 characters.
constexpr std::size_t kittyChunk = 4096;

void appendNumber(std::string& out, int number) { out += std::to_string(number); }

// A colour channel in whole percent, the unit of sixel colour registers.
int percentOf(std::uint8_t channel) { return (channel * 100 + 127) / 255; }

// For each picture column (or row), the framebuffer column (or row) it shows.
std::vector<int> sourceColumns(int pictureWidth) {
  std::vector<int> columns(static_cast<std::size_t>(pictureWidth));
  for (int x = 0; x < pictureWidth; ++x) columns[x] = framebufferColumnOf(x, pictureWidth);
  return columns;
}

// One colour's sixels across a band, run-length encoded ("!12~"); the blank end is left out.
void appendSixelRow(std::string& out, const std::uint8_t* bits, int width) {
  while (width > 0 && bits[width - 1] == 0) --width;
  for (int x = 0; x < width;) {
    const std::uint8_t value = bits[x];
    int run = 1;
    while (x + run < width && bits[x + run] == value) ++run;
    const char sixel = static_cast<char>('?' + value);
    if (run > 3) {
      out += '!';
      appendNumber(out, run);
      out += sixel;
    } else {
      out.append(static_cast<std::size_t>(run), sixel);
    }
    x += run;
  }
}

// The sixel bits of one band of six picture rows, one row of bits per colour; returns the
// colours that occur in the band, one bit each.
unsigned fillSixelBand(const Screen& screen, PictureSize size, int top,
                       const std::vector<int>& columns, std::vector<std::uint8_t>& bits) {
  std::fill(bits.begin(), bits.end(), std::uint8_t{0});
  unsigned present = 0;
  const int rows = std::min(sixelBandHeight, size.height - top);
  for (int row = 0; row < rows; ++row) {
    const std::uint8_t* source =
        &screen.pixels[framebufferRowOf(top + row, size.height) * graphicsWidth];
    const auto bit = static_cast<std::uint8_t>(1 << row);
    for (int x = 0; x < size.width; ++x) {
      const int colour = source[columns[x]] & 0x0F;
      bits[colour * size.width + x] |= bit;
      present |= 1U << colour;
    }
  }
  return present;
}

constexpr std::array<char, 64> base64Digits{
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
    'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f',
    'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
    'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};

std::string base64(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const unsigned group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (const int shift : {18, 12, 6, 0}) out += base64Digits[(group >> shift) & 0x3F];
  }
  if (const std::size_t rest = size - i; rest > 0) {
    const unsigned group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out += base64Digits[(group >> 18) & 0x3F];
    out += base64Digits[(group >> 12) & 0x3F];
    out += rest == 2 ? base64Digits[(group >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

// The framebuffer at `size` as a PNG of its 16 colours, by the snapshots' own encoder; empty
// when the picture has no pixels, so that no picture is sent rather than a broken one.
std::string palettePng(const Screen& screen, PictureSize size) {
  const std::vector<int> columns = sourceColumns(size.width);
  PaletteImage image = blankPaletteImage(size.width, size.height);
  const std::size_t rowBytes = image.rowBytes();
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* source = &screen.pixels[framebufferRowOf(y, size.height) * graphicsWidth];
    std::uint8_t* row = &image.packed[rowBytes * static_cast<std::size_t>(y)];
    for (int x = 0; x < size.width; ++x) {
      const auto index = static_cast<std::uint8_t>(source[columns[x]] & 0x0F);
      row[x / 2] |= x % 2 == 0 ? static_cast<std::uint8_t>(index << 4) : index;
    }
  }
  PalettePngEncoder encoder;
  std::string png;
  std::string error;
  if (!encoder.encode(image, png, error)) return {};
  return png;
}

}  // namespace

PictureSize pictureSizeWithin(PictureSize available) {
  const int factor = std::min(available.width / graphicsWidth, available.height / graphicsHeight);
  if (factor >= 1) return {graphicsWidth * factor, graphicsHeight * factor};
  // Shrunk: the side that limits sets the scale.
  if (available.width * graphicsHeight <= available.height * graphicsWidth) {
    const int width = std::max(available.width, 1);
    return {width, std::max(width * graphicsHeight / graphicsWidth, 1)};
  }
  const int height = std::max(available.height, 1);
  return {std::max(height * graphicsWidth / graphicsHeight, 1), height};
}

std::string sixelPicture(const Screen& screen, PictureSize size) {
  std::string out;
  out.reserve(static_cast<std::size_t>(size.width) * size.height / 4);
  // Pixel aspect 1:1, background left alone (every pixel is painted anyway).
  out += "\x1BP0;1;0q\"1;1;";
  appendNumber(out, size.width);
  out += ';';
  appendNumber(out, size.height);
  for (int colour = 0; colour < paletteSize; ++colour) {
    const Rgb rgb = vgaPalette[colour];
    out += '#';
    appendNumber(out, colour);
    out += ";2;";
    appendNumber(out, percentOf(rgb.r));
    out += ';';
    appendNumber(out, percentOf(rgb.g));
    out += ';';
    appendNumber(out, percentOf(rgb.b));
  }
  const std::vector<int> columns = sourceColumns(size.width);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(paletteSize) * size.width);
  for (int top = 0; top < size.height; top += sixelBandHeight) {
    if (top > 0) out += '-';
    const unsigned present = fillSixelBand(screen, size, top, columns, bits);
    bool first = true;
    for (int colour = 0; colour < paletteSize; ++colour) {
      if ((present & (1U << colour)) == 0) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      first = false;
      out += '#';
      appendNumber(out, colour);
      appendSixelRow(out, &bits[static_cast<std::size_t>(colour) * size.width], size.width);
    }
  }
  out += "\x1B\\";
  return out;
}

std::string kittyPicture(const Screen& screen, PictureSize size) {
  const std::string data = base64(palettePng(screen, size));
  std::string out;
  out.reserve(data.size() + data.size() / kittyChunk * 16 + 64);
  for (std::size_t start = 0; start < data.size(); start += kittyChunk) {
    const bool last = start + kittyChunk >= data.size();
    out += "\x1B_G";
    // Transmit and show a PNG at the cursor without moving it (C=1), quietly (q=2).
    if (start == 0) out += "a=T,f=100,C=1,";
    out += last ? "q=2,m=0;" : "q=2,m=1;";
    out.append(data, start, kittyChunk);
    out += "\x1B\\";
  }
  return out;
}
