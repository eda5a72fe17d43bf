// Writes an RGB image as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "platform/screen_image.h"

// Writes `image` to `path` (replacing it). On failure returns false with the reason in `error`;
// no partial file is left behind.
bool writePngFile(const std::filesystem::path& path, const RgbImage& image, std::string& error);
// The same for a picture in the VGA palette, as the same 8-bit RGB PNG written for speed: no
// filter and zlib's fastest level. The pixels are those of renderScreen.
bool writePalettePngFile(const std::filesystem::path& path, const PaletteImage& image,
                         std::string& error);
