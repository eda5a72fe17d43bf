// Streams into the partial file and moves it into place when it is whole.
#include "export/export_file.h"

#include <cerrno>
#include <system_error>

namespace {

constexpr std::size_t bufferSize = 256 * 1024;

std::string systemReason() { return std::generic_category().message(errno); }

}  // namespace

std::filesystem::path partialPathOf(const std::filesystem::path& path) {
  std::filesystem::path partial = path;
  partial += ".part";
  return partial;
}

std::string moveIntoPlace(const std::filesystem::path& partial, const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (!error) return {};
  const std::string reason = error.message();
  std::filesystem::remove(partial, error);
  return reason;
}

ExportFile::ExportFile(std::filesystem::path path)
    : path_(std::move(path)), partial_(partialPathOf(path_)), buffer_(bufferSize) {
  // A large buffer: a table of 65,535 rows goes out in a few hundred writes, not thousands.
  out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  out_.open(partial_, std::ios::binary | std::ios::trunc);
  if (!out_) openFailure_ = systemReason();
}

ExportFile::~ExportFile() {
  if (finished_ || !openFailure_.empty()) return;
  out_.close();
  std::error_code ignored;
  std::filesystem::remove(partial_, ignored);
}

std::string ExportFile::finish() {
  finished_ = true;
  if (!openFailure_.empty()) return openFailure_;
  out_.close();
  if (!out_) {
    const std::string reason = systemReason();
    std::error_code ignored;
    std::filesystem::remove(partial_, ignored);
    return reason;
  }
  return moveIntoPlace(partial_, path_);
}
