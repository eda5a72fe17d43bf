// PNG files of the screen's pictures. Natively (png_file.cpp), one encoder for the snapshots and
// the exported figures: the picture's own 16 colours, compressed with zlib. In the web page
// (png_file_web.cpp), the browser encodes an RGB image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen_image.h"

// Makes PNG files of pictures in the VGA palette: 4-bit indices with the palette as the colour
// map, so that a reader finds exactly the screen's colours, for a sixth of the bytes of an RGB
// image to compress. Written for speed: no filter, zlib's fastest level, and zlib's state and
// the rows' room kept from one picture to the next.
class PalettePngEncoder {
 public:
  PalettePngEncoder();
  ~PalettePngEncoder();
  PalettePngEncoder(const PalettePngEncoder&) = delete;
  PalettePngEncoder& operator=(const PalettePngEncoder&) = delete;

  // The bytes of a PNG file of `image` into `png`. On failure returns false with the reason in
  // `error`.
  bool encode(const PaletteImage& image, std::string& png, std::string& error);

 private:
  struct Deflater;
  std::unique_ptr<Deflater> deflater_;  // made at the first picture
  std::vector<std::uint8_t> rows_;      // the picture's rows, each after its filter byte
};

// The web page's: writes `image` to `path`, through the browser's encoder.
bool writePngFile(const std::filesystem::path& path, const RgbImage& image, std::string& error);
