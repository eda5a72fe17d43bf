// The drawing's PNG comes from the platform's PNG encoder, the snapshots' own: the framebuffer's
// 4-bit palette indices with the VGA palette as colour map.
#include "export/figure_png.h"

#include "export/export_file.h"
#include "platform/png_file.h"

std::string writeFramebufferPng(const std::filesystem::path& path, const Screen& screen) {
  PalettePngEncoder encoder;
  std::string png;
  encoder.encodeScreen(screen, false, png);
  ExportFile file(path);
  file.out().write(png.data(), static_cast<std::streamsize>(png.size()));
  return file.finish();
}
