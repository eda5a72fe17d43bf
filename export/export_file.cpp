// Streams into the replacement of the file, in large blocks.
#include "export/export_file.h"

#include <cstring>
#include <string_view>

namespace {

// A page of a few hundred kilobytes goes out in a handful of writes; the buffer's pages, made
// afresh for each file, cost more than the writes the buffer saves past this size.
constexpr std::size_t bufferSize = 64 * 1024;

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

std::streamsize ExportFile::Buffer::xsputn(const char* text, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(count));
    return count;
  }
  sync();
  if (size >= bytes_.size()) {
    file_.write(std::string_view(text, size));
    return count;
  }
  std::memcpy(pptr(), text, size);
  pbump(static_cast<int>(count));
  return count;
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
