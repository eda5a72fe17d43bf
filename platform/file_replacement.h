// A whole file replaced at once, the one way the program writes a file that others may be
// reading (snapshots, the export's files): its bytes go into a partial file of its own beside
// it, "<name>.<random>.part", which is renamed over the name only once every byte is in. A
// failed or cut write so never leaves a cut file under the name, and any older file of that name
// stays as it was until the rename itself. The partial file is made anew, exclusively, never
// through a link: two runs writing into one folder never write into each other's, and a link
// planted beside the name redirects nothing (the rename replaces a link under the name itself).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

class FileReplacement {
 public:
  // Creates the partial file beside `path`.
  explicit FileReplacement(std::filesystem::path path);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // A replacement never committed removes its partial file.
  ~FileReplacement();

  // Where the bytes go.
  const std::filesystem::path& partialPath() const { return partial_; }
  // The name by which a library that opens the file itself writes into the very partial file,
  // whatever has been put under its name since: /proc/self/fd/<its descriptor> (in the web page,
  // whose files only the program writes, the partial file's name).
  std::string nameForWriter() const;

  // The first failure (the partial file's making, a write, its closing), else "".
  const std::string& failure() const { return failure_; }
  // Appends `bytes`; after a failure nothing more is written and commit says why.
  void write(std::string_view bytes);
  // Moves the whole partial file over the path. Returns why it could not (the partial file then
  // removed), else "". Once only.
  std::string commit();

 private:
  std::filesystem::path path_;
  std::filesystem::path partial_;
  FileDescriptor file_;
  std::string failure_;  // the first failure, else empty
  bool committed_ = false;
};

// Writes `bytes` as the whole file at `path` through a FileReplacement. On failure returns false
// with the reason in `error` ("cannot write shots/0002.txt: File too large").
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);
