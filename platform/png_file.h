// PNG files of the screen's pictures. Natively (png_file.cpp), one writer for the snapshots and
// the exported figures: the picture's own 16 colours, encoded here with libpng. In the web page
// (png_file_web.cpp), which has no libpng, the browser encodes an RGB image.
#pragma once

#include <filesystem>
#include <string>

#include "platform/screen_image.h"

// The bytes of a PNG file of `image`: its 4-bit indices with the VGA palette as the colour map,
// so that a reader finds exactly the screen's colours, for a sixth of the bytes of an RGB image
// to compress. Written for speed: no filter and zlib's fastest level. On failure returns false
// with the reason in `error`.
bool encodePalettePng(const PaletteImage& image, std::string& png, std::string& error);

// The web page's: writes `image` to `path`, through the browser's encoder.
bool writePngFile(const std::filesystem::path& path, const RgbImage& image, std::string& error);
