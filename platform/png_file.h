// Writes an RGB image as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "platform/screen_image.h"

// Writes `image` to `path` (replacing it). On failure returns false with the reason in `error`;
// no partial file is left behind.
bool writePngFile(const std::filesystem::path& path, const RgbImage& image, std::string& error);
