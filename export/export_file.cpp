// Streams into the replacement of the file, in large blocks.
#include "export/export_file.h"

#include <string_view>

namespace {

// A table of 65,535 rows goes out in a few hundred writes, not thousands.
constexpr std::size_t bufferSize = 256 * 1024;

}  // namespace

ExportFile::Buffer::Buffer(FileReplacement& file) : file_(file), bytes_(bufferSize) {
  setp(bytes_.data(), bytes_.data() + bytes_.size());
}

int ExportFile::Buffer::overflow(int c) {
  sync();
  if (c != traits_type::eof()) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int ExportFile::Buffer::sync() {
  file_.write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
  setp(bytes_.data(), bytes_.data() + bytes_.size());
  return 0;
}

ExportFile::ExportFile(std::filesystem::path path)
    : file_(std::move(path)), buffer_(file_), out_(&buffer_) {}

std::string ExportFile::finish() {
  buffer_.pubsync();
  return file_.commit();
}
