// A file replaced whole: the old bytes stay under the name until the rename, and nothing but
// the name's old or new bytes is ever left.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(FileReplacement, TheOldFileStaysUntilTheRenameAndNoPartialFileOutlivesTheReplacement) {
  const fs::path dir = freshTestDirectory();
  const fs::path path = dir / "figure.svg";
  writeText(path, "old");
  {
    FileReplacement file(path);
    file.write("new ");
    file.write("bytes");
    EXPECT_EQ(fileBytes(path), "old");
    EXPECT_EQ(fileBytes(file.partialPath()), "new bytes");
    EXPECT_EQ(file.commit(), "");
  }
  EXPECT_EQ(fileBytes(path), "new bytes");
  EXPECT_FALSE(fs::exists(dir / "figure.svg.part"));

  // Given up before its commit (a writer that failed): the name keeps its bytes.
  { FileReplacement(path).write("cut"); }
  EXPECT_EQ(fileBytes(path), "new bytes");
  EXPECT_FALSE(fs::exists(dir / "figure.svg.part"));
}

// Failures are said with the system's reason, and leave what stood under the name.
TEST(FileReplacement, AFailureIsSaidAndLeavesTheNameAsItWas) {
  const fs::path dir = freshTestDirectory();
  fs::create_directory(dir / "taken");
  const struct {
    fs::path path;
    const char* reason;
  } cases[] = {
      {dir / "missing" / "table.csv", "No such file or directory"},  // its partial file
      {dir / "taken", "Is a directory"},                             // its rename
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(replaceFile(c.path, "bytes", error));
    EXPECT_EQ(error, "cannot write " + c.path.string() + ": " + c.reason);
    EXPECT_FALSE(fs::exists(c.path.string() + ".part"));
  }
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_TRUE(fs::is_empty(dir / "taken"));
}

}  // namespace
