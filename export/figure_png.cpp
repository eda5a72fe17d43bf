// The framebuffer's palette indices go to libpng as they are, with the palette as colour map:
// a third of the data of an RGB image to compress, for the same pixels.
#include "export/figure_png.h"

#include <png.h>

#include <array>
#include <cstring>
#include <vector>

#include "export/export_file.h"
#include "platform/palette.h"

std::string writeFramebufferPng(const std::filesystem::path& path, const Screen& screen) {
  std::array<png_byte, vgaPalette.size() * 3> colourMap{};
  for (std::size_t i = 0; i < vgaPalette.size(); ++i) {
    colourMap[3 * i] = vgaPalette[i].r;
    colourMap[3 * i + 1] = vgaPalette[i].g;
    colourMap[3 * i + 2] = vgaPalette[i].b;
  }
  // Indices above 15 do not occur; the device keeps the low four bits, as the screen shows them.
  // On the heap: a 300 KB array on the stack fails without a word where the stack is limited.
  std::vector<png_byte> indices(screen.pixels.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = screen.pixels[i] & 0x0F;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = graphicsWidth;
  png.height = graphicsHeight;
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = vgaPalette.size();
  const std::filesystem::path partial = partialPathOf(path);
  // libpng removes the file itself when writing fails after creating it.
  if (png_image_write_to_file(&png, partial.c_str(), 0, indices.data(), graphicsWidth,
                              colourMap.data()) == 0) {
    const std::string reason = png.message;
    png_image_free(&png);
    return reason;
  }
  png_image_free(&png);
  return moveIntoPlace(partial, path);
}
