// Writes an RGB image as a PNG file, through libpng's simplified interface: it keeps libpng's
// error jumps inside libpng and reports failures as a message.
#include "platform/png_file.h"

#include <png.h>

#include <cstring>

bool writePngFile(const std::filesystem::path& path, const RgbImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
    error = "the image has no pixels or the wrong number of them";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // libpng removes the file itself when writing fails after creating it.
  const int written =
      png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), image.width * 3, nullptr);
  if (written == 0) error = png.message;
  png_image_free(&png);
  return written != 0;
}
