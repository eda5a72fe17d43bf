// A file of the export written as it is made: into "<name>.part", renamed over the name only
// once it is whole, so that a failed write never leaves a cut file in place of a good one.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// "<path>.part", where a file of the export is made.
std::filesystem::path partialPathOf(const std::filesystem::path& path);
// Renames the whole partial file over `path`; on failure removes it and returns why, else "".
std::string moveIntoPlace(const std::filesystem::path& partial, const std::filesystem::path& path);

class ExportFile {
 public:
  explicit ExportFile(std::filesystem::path path);
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;
  // A file never finished (a writer that gave up) leaves no partial file behind.
  ~ExportFile();

  // Where the writers stream the text; writes to a file that could not be opened go nowhere.
  std::ostream& out() { return out_; }
  // Closes and moves the file into place; on failure returns why, else "".
  std::string finish();

 private:
  std::filesystem::path path_;
  std::filesystem::path partial_;
  std::vector<char> buffer_;
  std::ofstream out_;
  std::string openFailure_;
  bool finished_ = false;
};
