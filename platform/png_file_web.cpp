// PNG files in the web page: the browser encodes them (canvas.toBlob), then the page writes
// them into the page's file system, where the list of files finds them.
#include "platform/png_file.h"

extern "C" {
// Hands the pixels and the file's path to the page, which copies both before it returns.
void roteval_web_write_png(const char* path, const std::uint8_t* rgb, int width, int height);
}

bool writePngFile(const std::filesystem::path& path, const PixelImage& image,
                  std::string& /*error*/) {
  roteval_web_write_png(path.c_str(), image.bytes.data(), image.width, image.height);
  return true;
}
