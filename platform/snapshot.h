// Snapshots of the screen as numbered files in a directory: 0001.txt and 0001.png for a text
// screen, 0001.png for a graphics screen, then 0002 …
#pragma once

#include <filesystem>
#include <string>

#include "platform/png_file.h"
#include "platform/screen.h"

// A text screen as 25 lines of 80 characters in UTF-8, each ended by LF, trailing blanks kept.
std::string screenText(const Screen& screen);

class SnapshotWriter {
 public:
  // Snapshots go to `directory`, made (with its parents) when missing.
  explicit SnapshotWriter(std::filesystem::path directory);

  // Writes the next numbered snapshot of `screen`, replacing files of the same names. On
  // failure returns false with the reason in `error`; the number is used all the same, so the
  // numbers keep counting the snapshot points of the run.
  bool write(const Screen& screen, std::string& error);

  // How many snapshots were attempted so far.
  int count() const { return count_; }

 private:
  std::filesystem::path directory_;
  int count_ = 0;
  PalettePngEncoder encoder_;
  std::string png_;  // the bytes of the last PNG, their room kept for the next
};
