// Writes images as PNG files: RGB through libpng's simplified interface, which keeps libpng's
// error jumps inside libpng; palette pictures through its full interface, for the speed
// settings only that one offers, with the jumps kept inside one function without objects.
#include "platform/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/palette.h"

namespace {

// libpng's failures come back here, by a jump to the setjmp of writePaletteRows.
[[noreturn]] void failWriting(png_structp png, png_const_charp message) {
  *static_cast<const char**>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The rows of a palette image as an 8-bit RGB PNG to `file`: no filter and zlib's fastest
// level, about five times faster than libpng's defaults on a screen, for files under twice the
// size. libpng reports failures by a jump to the setjmp here, so this function owns nothing a
// jump would leave behind. The message of a failure goes to `message`.
bool writePaletteRows(std::FILE* file, const PaletteImage& image, std::uint8_t* rgbRow,
                      const char** message) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, message, failWriting, ignoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::uint8_t* row = image.indices.data();
  for (int y = 0; y < image.height; ++y, row += image.width) {
    std::uint8_t* out = rgbRow;
    for (int x = 0; x < image.width; ++x) {
      const Rgb& colour = vgaPalette[row[x] & 0x0F];
      *out++ = colour.r;
      *out++ = colour.g;
      *out++ = colour.b;
    }
    png_write_row(png, rgbRow);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePalettePngFile(const std::filesystem::path& path, const PaletteImage& image,
                         std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.indices.size() != static_cast<std::size_t>(image.width) * image.height) {
    error = "the image has no pixels or the wrong number of them";
    return false;
  }
  std::vector<std::uint8_t> rgbRow(static_cast<std::size_t>(image.width) * 3);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const char* message = "libpng failed";
  const bool written = writePaletteRows(file, image, rgbRow.data(), &message);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = written ? std::strerror(errno) : message;
    std::filesystem::remove(path);  // no partial file is left behind
    return false;
  }
  return true;
}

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
