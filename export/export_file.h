// A file of the export streamed as it is made, and replaced whole once it is: its text goes
// through a buffer into a FileReplacement (platform/file_replacement.h).
#pragma once

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/file_replacement.h"

class ExportFile {
 public:
  explicit ExportFile(std::filesystem::path path);
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // Where the writers stream the text; a file that could not be opened takes it and says so at
  // finish. A file never finished (a writer that gave up) leaves no partial file behind.
  std::ostream& out() { return out_; }
  // Writes what is buffered and moves the file into place; on failure returns why, else "".
  std::string finish();

 private:
  // Hands the text to the replacement in large blocks; a piece larger than the buffer (a figure
  // put into its page) goes to the file as it is, not through the buffer.
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(FileReplacement& file);
    int overflow(int c) override;
    int sync() override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

   private:
    FileReplacement& file_;
    std::vector<char> bytes_;
  };

  FileReplacement file_;
  Buffer buffer_;
  std::ostream out_;
};
