// The documents folder as the desktop names it, and the reports folder made in it.
#include "app/documents_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class DocumentsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("roteval-documents-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "config");
    start_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(start_);
    fs::remove_all(root_);
  }
  void writeUserDirs(const std::string& text) {
    std::ofstream(root_ / "config" / "user-dirs.dirs") << text;
  }
  fs::path root_;
  fs::path start_;
};

TEST_F(DocumentsFolder, AsTheDesktopNamesIt) {
  const fs::path home = "/home/eleve";
  const struct {
    const char* userDirs;  // nullptr: no file
    const char* environment;
    fs::path expected;
  } cases[] = {
      {nullptr, "", home / "Documents"},
      {nullptr, "/srv/partage", "/srv/partage"},
      {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents élève\"\n", "",
       home / "Documents élève"},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/non\"\n  XDG_DOCUMENTS_DIR=\"/data/docs\"\r\n", "/srv/x",
       "/data/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "", home},
      {"XDG_DOCUMENTS_DIR=relative/path\n", "", home / "Documents"},
  };
  for (const auto& c : cases) {
    fs::remove(root_ / "config" / "user-dirs.dirs");
    if (c.userDirs != nullptr) writeUserDirs(c.userDirs);
    EXPECT_EQ(documentsFolder(home, root_ / "config", c.environment), c.expected)
        << (c.userDirs != nullptr ? c.userDirs : "(no file)");
  }
}

TEST_F(DocumentsFolder, ReportsFolderMadeWhenMissingAndEntered) {
  const fs::path documents = root_ / "Documents";  // missing too
  EXPECT_EQ(enterReportsFolder(documents), std::nullopt);
  EXPECT_EQ(fs::current_path(), documents / "ROTEVAL");
  fs::current_path(start_);
  EXPECT_EQ(enterReportsFolder(documents), std::nullopt) << "an existing folder is taken";
  EXPECT_EQ(fs::current_path(), documents / "ROTEVAL");
}

TEST_F(DocumentsFolder, AFolderThatCannotBeMadeIsReportedAndNothingChanges) {
  std::ofstream(root_ / "Documents") << "a file where the folder should be";
  const std::optional<std::string> failure = enterReportsFolder(root_ / "Documents");
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("cannot use the reports folder '" +
                          (root_ / "Documents" / "ROTEVAL").string() + "'"),
            std::string::npos)
      << *failure;
  EXPECT_EQ(fs::current_path(), start_);
}

}  // namespace
