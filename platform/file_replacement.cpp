// Writing a file beside its name, then renaming it into place.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string systemReason() { return std::strerror(errno); }

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path path)
    : path_(std::move(path)), partial_(path_.string() + ".part") {
  file_.reset(::open(partial_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file_.isOpen()) failure_ = systemReason();
}

FileReplacement::~FileReplacement() {
  if (committed_) return;
  file_.reset();
  ::unlink(partial_.c_str());
}

void FileReplacement::write(std::string_view bytes) {
  if (!failure_.empty() || bytes.empty()) return;
  if (!writeAll(file_.get(), bytes)) failure_ = systemReason();
}

void FileReplacement::closeForWriter() {
  if (file_.isOpen() && !file_.close() && failure_.empty()) failure_ = systemReason();
}

std::string FileReplacement::commit() {
  committed_ = true;
  closeForWriter();
  if (failure_.empty() && std::rename(partial_.c_str(), path_.c_str()) != 0) {
    failure_ = systemReason();
  }
  if (!failure_.empty()) ::unlink(partial_.c_str());
  return failure_;
}

bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  FileReplacement file(path);
  file.write(bytes);
  const std::string failure = file.commit();
  if (failure.empty()) return true;
  error = "cannot write " + path.string() + ": " + failure;
  return false;
}
