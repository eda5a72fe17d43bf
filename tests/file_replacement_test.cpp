// A file replaced whole: the old bytes stay under the name until the rename, nothing but the
// name's old or new bytes is ever left, two writers of one name never mix, and no link planted
// in the folder redirects a write.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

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
    EXPECT_EQ(file.partialPath().parent_path(), dir);
    EXPECT_EQ(file.commit(), "");
  }
  EXPECT_EQ(fileBytes(path), "new bytes");
  EXPECT_EQ(namesIn(dir), std::set<std::string>{"figure.svg"});

  // Given up before its commit (a writer that failed): the name keeps its bytes.
  { FileReplacement(path).write("cut"); }
  EXPECT_EQ(fileBytes(path), "new bytes");
  EXPECT_EQ(namesIn(dir), std::set<std::string>{"figure.svg"});
}

// Two runs exporting into one folder at once: each writes a partial file of its own, and the
// name ends up holding one of them whole.
TEST(FileReplacement, TwoWritersOfOneNameNeverWriteIntoEachOther) {
  const fs::path dir = freshTestDirectory();
  const fs::path path = dir / "KIMVEL0.csv";
  FileReplacement first(path);
  FileReplacement second(path);
  EXPECT_NE(first.partialPath(), second.partialPath());
  first.write("first, ");
  second.write("second, ");
  first.write("whole");
  second.write("whole");
  EXPECT_EQ(first.commit(), "");
  EXPECT_EQ(fileBytes(path), "first, whole");
  EXPECT_EQ(second.commit(), "");
  EXPECT_EQ(fileBytes(path), "second, whole");
  EXPECT_EQ(namesIn(dir), std::set<std::string>{"KIMVEL0.csv"});
}

// A link under the old partial name or under the name itself: the file it points to is never
// written, and the name becomes the new file in place of the link.
TEST(FileReplacement, NoLinkInTheFolderRedirectsTheWrite) {
  const fs::path dir = freshTestDirectory();
  const fs::path elsewhere = dir / "elsewhere";
  writeText(elsewhere, "not to be written");
  const fs::path path = dir / "KIMVEL0.html";
  fs::create_symlink(elsewhere, dir / "KIMVEL0.html.part");
  fs::create_symlink(elsewhere, path);
  std::string error;
  ASSERT_TRUE(replaceFile(path, "the page", error)) << error;
  EXPECT_EQ(fileBytes(elsewhere), "not to be written");
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(fileBytes(path), "the page");
  EXPECT_TRUE(fs::is_symlink(dir / "KIMVEL0.html.part"));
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
  }
  EXPECT_EQ(namesIn(dir), std::set<std::string>{"taken"});
  EXPECT_TRUE(fs::is_empty(dir / "taken"));
}

}  // namespace
