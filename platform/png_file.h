// PNG files of the screen's pictures. Natively (png_file.cpp), one encoder for the snapshots and
// the exported figures: the picture's own 16 colours, compressed by the row deflate. In the web
// page (png_file_web.cpp), the browser encodes an RGB image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/screen_image.h"

// Makes PNG files of pictures in the VGA palette: 4-bit indices with the palette as the colour
// map, so that a reader finds exactly the screen's colours, for a sixth of the bytes of an RGB
// image to compress. Written for speed: no filter, the rows compressed in one pass, and their
// room kept from one picture to the next.
class PalettePngEncoder {
 public:
  // The bytes of a PNG file of `image` into `png`. On failure returns false with the reason in
  // `error`.
  bool encode(const PaletteImage& image, std::string& png, std::string& error);
  // The same of the picture of `screen` (as renderScreenIndices draws it), drawn straight
  // into the rows to compress.
  void encodeScreen(const Screen& screen, bool showCursor, std::string& png);

 private:
  // Room for `height` rows of `width` pixels, each after its filter byte: the first row's
  // pixels.
  std::uint8_t* startRows(int width, int height);
  void finish(int width, int height, std::string& png);

  std::vector<std::uint8_t> rows_;      // the picture's rows, each after its filter byte
  std::size_t stride_ = 0;              // the bytes of a row and its filter byte
  std::vector<std::uint8_t> deflated_;  // room for the rows' compressed stream
};

// The web page's: writes `image` (of PixelFormat::rgb) to `path`, through the browser's encoder.
bool writePngFile(const std::filesystem::path& path, const PixelImage& image, std::string& error);
