// Encodes pictures in the screen's 16 colours as PNG files: the few chunks written here, the
// rows compressed by the program's own row deflate, zlib's checks.
#include "platform/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/palette.h"
#include "platform/row_deflate.h"

namespace {

void appendNumber(std::string& png, std::uint32_t number) {
  for (const int shift : {24, 16, 8, 0}) png += static_cast<char>((number >> shift) & 0xFF);
}

// Closes the chunk whose length field starts at `start`: its length, then the check of its kind
// and body.
void closeChunk(std::string& png, std::size_t start) {
  const std::size_t checked = png.size() - start - 4;  // the kind and the body
  const auto body = static_cast<std::uint32_t>(checked - 4);
  for (int i = 0; i < 4; ++i) png[start + i] = static_cast<char>((body >> (24 - 8 * i)) & 0xFF);
  const auto* bytes = reinterpret_cast<const Bytef*>(png.data() + start + 4);
  appendNumber(png, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(checked))));
}

// Starts a chunk of `kind` (its length written by closeChunk); returns where it starts.
std::size_t openChunk(std::string& png, std::string_view kind) {
  const std::size_t start = png.size();
  png.append(4, '\0');
  png += kind;
  return start;
}

void appendHeaderAndPalette(std::string& png, int width, int height) {
  png.assign("\x89PNG\r\n\x1A\n");
  const std::size_t header = openChunk(png, "IHDR");
  appendNumber(png, static_cast<std::uint32_t>(width));
  appendNumber(png, static_cast<std::uint32_t>(height));
  png += {4, 3, 0, 0, 0};  // 4 bits, palette; deflate, no filter of its own, not interlaced
  closeChunk(png, header);
  const std::size_t palette = openChunk(png, "PLTE");
  for (const Rgb colour : vgaPalette) {
    png += {static_cast<char>(colour.r), static_cast<char>(colour.g), static_cast<char>(colour.b)};
  }
  closeChunk(png, palette);
}

}  // namespace

bool PalettePngEncoder::encode(const PaletteImage& image, std::string& png, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.packed.size() != image.rowBytes() * static_cast<std::size_t>(image.height)) {
    error = "the image has no pixels or the wrong number of them";
    return false;
  }
  std::uint8_t* rows = startRows(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(rows + stride_ * static_cast<std::size_t>(y),
                &image.packed[image.rowBytes() * static_cast<std::size_t>(y)], image.rowBytes());
  }
  finish(image.width, image.height, png);
  return true;
}

void PalettePngEncoder::encodeScreen(const Screen& screen, bool showCursor, std::string& png) {
  const ImageSize size = screenImageSize(screen);
  std::uint8_t* rows = startRows(size.width, size.height);
  drawScreenIndices(screen, showCursor, rows, stride_);
  finish(size.width, size.height, png);
}

std::uint8_t* PalettePngEncoder::startRows(int width, int height) {
  stride_ = packedRowBytes(width) + 1;
  rows_.resize(stride_ * static_cast<std::size_t>(height));
  for (std::size_t row = 0; row < rows_.size(); row += stride_) rows_[row] = 0;  // filter: none
  return rows_.data() + 1;
}

void PalettePngEncoder::finish(int width, int height, std::string& png) {
  appendHeaderAndPalette(png, width, height);
  const std::size_t data = openChunk(png, "IDAT");
  // Without a filter, a row repeats the row above byte for byte wherever the picture does. The
  // stream's room only grows, so that it is not cleared again for each picture.
  deflated_.resize(std::max(deflated_.size(), rowDeflateBound(rows_.size())));
  const std::size_t length = writeRowDeflate(rows_.data(), rows_.size(), stride_, deflated_.data());
  png.append(reinterpret_cast<const char*>(deflated_.data()), length);
  closeChunk(png, data);
  closeChunk(png, openChunk(png, "IEND"));
}
