// Writing a file beside its name, then renaming it into place.
#include "platform/file_replacement.h"

#include "platform/line_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::string systemReason() { return std::strerror(errno); }

// Twelve hexadecimal digits that no other run picks, nor guesses ahead: random, mixed with the
// process and a count of the names it made, which alone tell the names apart should the system
// give no random bytes.
std::string uniqueTag() {
  static std::atomic<std::uint32_t> made{0};
  std::array<std::uint8_t, 6> bytes{};
  if (getentropy(bytes.data(), bytes.size()) != 0) bytes.fill(0);
  const std::uint64_t own = static_cast<std::uint64_t>(getpid()) << 16 ^ made++;
  constexpr std::string_view hex = "0123456789abcdef";
  std::string tag;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i] ^ (own >> (8 * i)));
    tag += hex[b >> 4];
    tag += hex[b & 0x0F];
  }
  return tag;
}

// A new partial file beside `path`, created exclusively (a link or a file already under the name
// makes another name be tried); the descriptor, or -1 with errno set.
int createPartialFile(const std::filesystem::path& path, std::filesystem::path& partial) {
  constexpr int attempts = 8;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    partial = path.string() + "." + uniqueTag() + ".part";
    const int descriptor =
        ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path path) : path_(std::move(path)) {
  file_.reset(createPartialFile(path_, partial_));
  if (!file_.isOpen()) failure_ = systemReason();
}

FileReplacement::~FileReplacement() {
  if (committed_ || !file_.isOpen()) return;
  file_.reset();
  ::unlink(partial_.c_str());
}

std::string FileReplacement::nameForWriter() const {
#ifdef __EMSCRIPTEN__
  // The page's file system cannot open a file through /proc/self/fd, and only the program
  // writes into it: the partial file's own name serves.
  return partial_.string();
#else
  return "/proc/self/fd/" + std::to_string(file_.get());
#endif
}

void FileReplacement::write(std::string_view bytes) {
  if (!failure_.empty() || bytes.empty()) return;
  if (!writeAll(file_.get(), bytes)) failure_ = systemReason();
}

std::string FileReplacement::commit() {
  committed_ = true;
  if (!file_.isOpen()) return failure_;  // no partial file was made
  if (!file_.close() && failure_.empty()) failure_ = systemReason();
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
  error = "cannot write " + escapedForLine(path.string()) + ": " + failure;
  return false;
}
