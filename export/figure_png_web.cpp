// The drawing as a PNG file in the web page, whose build has no zlib: the screen's colours go to
// the browser, which encodes them (the platform's writePngFile), under the file's final name.
#include "export/figure_png.h"

#include "platform/png_file.h"
#include "platform/screen_image.h"

std::string writeFramebufferPng(const std::filesystem::path& path, const Screen& screen) {
  std::string error;
  if (!writePngFile(path, renderScreen(screen, false, PixelFormat::rgb), error)) return error;
  return {};
}
