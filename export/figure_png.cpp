// The drawing's PNG comes from the platform's PNG encoder, the snapshots' own: the framebuffer's
// 4-bit palette indices with the VGA palette as colour map.
#include "export/figure_png.h"

#include "export/export_file.h"
#include "platform/png_file.h"
#include "platform/screen_image.h"

std::string writeFramebufferPng(const std::filesystem::path& path, const Screen& screen) {
  PalettePngEncoder encoder;
  std::string png;
  std::string error;
  if (!encoder.encode(renderScreenIndices(screen, false), png, error)) return error;
  ExportFile file(path);
  file.out().write(png.data(), static_cast<std::streamsize>(png.size()));
  return file.finish();
}
