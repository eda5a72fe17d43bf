// Encodes pictures in the screen's 16 colours as PNG files, through libpng's full interface for
// the bit depth and speed settings only that one offers. libpng reports failures by a jump, kept
// inside one function that owns no objects.
#include "platform/png_file.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cstddef>
#include <new>

#include "platform/palette.h"

namespace {

// Where libpng's output goes, and why it failed.
struct PngOutput {
  std::string* bytes;
  const char* failure;
};

// libpng's failures come back here, by a jump to the setjmp of encodeRows.
[[noreturn]] void failEncoding(png_structp png, png_const_charp message) {
  static_cast<PngOutput*>(png_get_error_ptr(png))->failure = message;
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    output->bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  // The jump is taken outside the handler, with nothing of this function left to destroy.
  if (!appended) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// The rows of `image` as a PNG into `output`. Zlib's fastest level without a filter is about
// as fast as any setting measured on the program's screens (run-length matching is no faster,
// larger levels and filters are slower) and compresses a screen some twenty times.
bool encodeRows(const PaletteImage& image, const std::array<png_color, 16>& colours,
                PngOutput* output) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, output, failEncoding, ignoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, output, appendBytes, flushNothing);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_write_info(png, info);
  const std::uint8_t* row = image.packed.data();
  for (int y = 0; y < image.height; ++y, row += image.rowBytes) png_write_row(png, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encodePalettePng(const PaletteImage& image, std::string& png, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rowBytes != (static_cast<std::size_t>(image.width) + 1) / 2 ||
      image.packed.size() != image.rowBytes * static_cast<std::size_t>(image.height)) {
    error = "the image has no pixels or the wrong number of them";
    return false;
  }
  std::array<png_color, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = png_color{vgaPalette[i].r, vgaPalette[i].g, vgaPalette[i].b};
  }
  png.clear();
  png.reserve(image.packed.size() / 8);  // a screen compresses far better than this
  PngOutput output{&png, "libpng failed"};
  if (!encodeRows(image, colours, &output)) {
    error = output.failure;
    return false;
  }
  return true;
}
