// Sixel and kitty pictures of the screen, encoded here: a few milliseconds a picture, and
// exactly the screen's colours, which a general image library would dither or blend.
#include "displays/pixel_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

#include "platform/palette.h"
#include "platform/png_file.h"

namespace {

constexpr int sixelBandHeight = 6;
constexpr int paletteSize = 16;
// Kitty takes the picture's data in pieces of at most 4096 base64 characters.
constexpr std::size_t kittyChunk = 4096;

void appendNumber(std::string& out, int number) { out += std::to_string(number); }

// A colour channel in whole percent, the unit of sixel colour registers.
int percentOf(std::uint8_t channel) { return (channel * 100 + 127) / 255; }

// Row `y` of `image`, one palette index a byte.
void unpackRow(const PaletteImage& image, int y, std::vector<std::uint8_t>& row) {
  row.resize(static_cast<std::size_t>(image.width));
  const std::uint8_t* packed = &image.packed[image.rowBytes() * static_cast<std::size_t>(y)];
  for (int x = 0; x < image.width; ++x) {
    row[x] = x % 2 == 0 ? packed[x / 2] >> 4 : packed[x / 2] & 0x0F;
  }
}

void setIndex(PaletteImage& image, int x, int y, std::uint8_t index) {
  std::uint8_t& pair = image.packed[image.rowBytes() * static_cast<std::size_t>(y) + x / 2];
  pair = x % 2 == 0 ? static_cast<std::uint8_t>((pair & 0x0F) | index << 4)
                    : static_cast<std::uint8_t>((pair & 0xF0) | index);
}

// The colours from the one that covers the least of `image` to the one that covers the most.
std::array<std::uint8_t, paletteSize> coloursByRarity(const PaletteImage& image) {
  std::array<int, paletteSize> counts{};
  std::vector<std::uint8_t> row;
  for (int y = 0; y < image.height; ++y) {
    unpackRow(image, y, row);
    for (const std::uint8_t index : row) ++counts[index];
  }
  std::array<std::uint8_t, paletteSize> order{};
  std::iota(order.begin(), order.end(), std::uint8_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&counts](std::uint8_t a, std::uint8_t b) { return counts[a] < counts[b]; });
  return order;
}

// For each of `from` pixels along a side, the one of `to` (at most `from`) it falls in.
std::vector<int> blockOf(int from, int to) {
  std::vector<int> blocks(static_cast<std::size_t>(from));
  for (int i = 0; i < from; ++i) blocks[i] = i * to / from;
  return blocks;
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

// Walks a picture's rows in order, each as one palette index a byte.
class PictureRows {
 public:
  explicit PictureRows(const Picture& picture) : picture_(picture) {}
  // Row `y` of the picture; rows are asked for top to bottom.
  const std::vector<std::uint8_t>& row(int y) {
    const int imageRow = y / picture_.factor;
    if (imageRow != imageRow_) {
      imageRow_ = imageRow;
      unpackRow(picture_.image, imageRow, imagePixels_);
      pixels_.resize(static_cast<std::size_t>(picture_.image.width) * picture_.factor);
      for (std::size_t x = 0; x < pixels_.size(); ++x) {
        pixels_[x] = imagePixels_[x / static_cast<std::size_t>(picture_.factor)];
      }
    }
    return pixels_;
  }

 private:
  const Picture& picture_;
  int imageRow_ = -1;
  std::vector<std::uint8_t> imagePixels_;
  std::vector<std::uint8_t> pixels_;
};

// The sixel bits of one band of six picture rows, one row of bits per colour; returns the
// colours that occur in the band, one bit each.
unsigned fillSixelBand(PictureRows& rows, PictureSize size, int top,
                       std::vector<std::uint8_t>& bits) {
  std::fill(bits.begin(), bits.end(), std::uint8_t{0});
  unsigned present = 0;
  const int bandRows = std::min(sixelBandHeight, size.height - top);
  for (int row = 0; row < bandRows; ++row) {
    const std::vector<std::uint8_t>& pixels = rows.row(top + row);
    const auto bit = static_cast<std::uint8_t>(1 << row);
    for (int x = 0; x < size.width; ++x) {
      const int colour = pixels[x];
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

// The picture as a PNG of its 16 colours, by the snapshots' own encoder; empty when the
// picture has no pixels, so that no picture is sent rather than a broken one.
std::string palettePng(const Picture& picture) {
  PalettePngEncoder encoder;
  std::string png;
  std::string error;
  if (picture.factor == 1) {
    if (!encoder.encode(picture.image, png, error)) return {};
    return png;
  }
  const PictureSize size = picture.size();
  PaletteImage enlarged = blankPaletteImage(size.width, size.height);
  PictureRows rows(picture);
  for (int y = 0; y < size.height; ++y) {
    const std::vector<std::uint8_t>& pixels = rows.row(y);
    for (int x = 0; x < size.width; ++x) setIndex(enlarged, x, y, pixels[x]);
  }
  if (!encoder.encode(enlarged, png, error)) return {};
  return png;
}

}  // namespace

PictureSize pictureSizeWithin(PictureSize available, PictureSize screen) {
  const int factor = std::min(available.width / screen.width, available.height / screen.height);
  if (factor >= 1) return {screen.width * factor, screen.height * factor};
  // Shrunk: the side that limits sets the scale.
  if (available.width * screen.height <= available.height * screen.width) {
    const int width = std::max(available.width, 1);
    return {width, std::max(width * screen.height / screen.width, 1)};
  }
  const int height = std::max(available.height, 1);
  return {std::max(height * screen.width / screen.height, 1), height};
}

PaletteImage shrinkKeepingLines(const PaletteImage& image, PictureSize size) {
  const std::array<std::uint8_t, paletteSize> rarestFirst = coloursByRarity(image);
  const std::vector<int> columnBlocks = blockOf(image.width, size.width);
  const std::vector<int> rowBlocks = blockOf(image.height, size.height);
  PaletteImage shrunk = blankPaletteImage(size.width, size.height);
  // The colours of each block of the picture row being made, one bit each.
  std::vector<std::uint16_t> colours(static_cast<std::size_t>(size.width));
  std::vector<std::uint8_t> row;
  for (int y = 0; y < image.height; ++y) {
    unpackRow(image, y, row);
    for (int x = 0; x < image.width; ++x) {
      colours[columnBlocks[x]] |= static_cast<std::uint16_t>(1U << row[x]);
    }
    if (y + 1 < image.height && rowBlocks[y + 1] == rowBlocks[y]) continue;
    for (int x = 0; x < size.width; ++x) {
      const auto rarest = std::find_if(rarestFirst.begin(), rarestFirst.end(),
                                       [&](std::uint8_t c) { return (colours[x] >> c & 1U) != 0; });
      setIndex(shrunk, x, rowBlocks[y], *rarest);
      colours[x] = 0;
    }
  }
  return shrunk;
}

Picture pictureAt(PaletteImage screen, PictureSize size) {
  if (size.width >= screen.width && size.height >= screen.height) {
    const int factor = std::min(size.width / screen.width, size.height / screen.height);
    return {std::move(screen), factor};
  }
  return {shrinkKeepingLines(screen, size), 1};
}

std::string sixelPicture(const Picture& picture) {
  const PictureSize size = picture.size();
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
  PictureRows rows(picture);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(paletteSize) * size.width);
  for (int top = 0; top < size.height; top += sixelBandHeight) {
    if (top > 0) out += '-';
    const unsigned present = fillSixelBand(rows, size, top, bits);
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

std::string kittyPicture(const Picture& picture) {
  const std::string data = base64(palettePng(picture));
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
