// Snapshots of the screen as numbered text and PNG files in a directory.
#include "platform/snapshot.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/cp437.h"
#include "platform/file_replacement.h"
#include "platform/line_text.h"
#include "platform/png_file.h"
#include "platform/screen_image.h"

namespace {

// Four digits at least, so that the files sort in the order they were written.
std::string numberedName(int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.%s", number, extension);
  return name;
}

bool makeDirectory(const std::filesystem::path& directory, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (failure) {
    error = "cannot create " + escapedForLine(directory.string()) + ": " + failure.message();
    return false;
  }
  return true;
}

}  // namespace

std::string screenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= textRows; ++row) {
    std::string cp437;
    for (int column = 1; column <= textColumns; ++column) {
      cp437 += static_cast<char>(screen.cell(column, row).code);
    }
    text += cp437ToUtf8(cp437);
    text += '\n';
  }
  return text;
}

SnapshotWriter::SnapshotWriter(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

bool SnapshotWriter::write(const Screen& screen, std::string& error) {
  const int number = ++count_;
  if (!makeDirectory(directory_, error)) return false;
  if (screen.mode == ScreenMode::text &&
      !replaceFile(directory_ / numberedName(number, "txt"), screenText(screen), error)) {
    return false;
  }
  const std::filesystem::path path = directory_ / numberedName(number, "png");
  encoder_.encodeScreen(screen, false, png_);
  return replaceFile(path, png_, error);
}
