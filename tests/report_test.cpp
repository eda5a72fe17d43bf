// The results report file: its bytes, its rows, and how a failing file ends the run.
#include "report/report.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/number_text.h"
#include "platform/program_end.h"
#include "tests/support/program_run.h"
#include "torsor/torsor_math.h"
#include "torsor/torsor_state.h"

namespace fs = std::filesystem;

namespace {

// The torsor of the worked example: O = (0, 0, -50), Ro = (0, 0, 40), Mo = (0, 0, 30), N = 2,
// a step of 10.
void setExampleTorsor() {
  TorsorState& t = torsorState;
  t.origin = {0, 0, -50};
  t.resultant = {0, 0, 40};
  t.resultantNorm = 40;
  t.momentO = {0, 0, 30};
  t.momentONorm = 30;
  t.pointCount = 2;
  t.step = 10;
  t.reportFileName = "KIMVEL0.TXT";
}

// The rows as the sweep writes them, the transport between the first two cells.
void writeRows() {
  TorsorState& t = torsorState;
  for (int i = -t.pointCount; i <= t.pointCount; ++i) {
    t.pointI.x = static_cast<double>(i * t.step);
    writeReportPointCell();
    transportMoment();
    writeReportResultantCell();
    writeReportMomentCell();
  }
}

// The lines of a report file in UTF-8, each without its CR LF (split before the conversion,
// which shows control codes as their code page 437 pictures).
std::vector<std::string> reportLines(const fs::path& file) {
  const std::string text = fileBytes(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(cp437ToUtf8(text.substr(start, end - start)));
  }
  EXPECT_EQ(start, text.size()) << "the file must end with CR LF";
  return lines;
}

// How `action` ended the run, if it did.
std::optional<ProgramEnd> endOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramEnd& end) {
    return end;
  }
  return std::nullopt;
}

const char* const middleBorder =
    "├───────────────┼───────────────────────┼─────────────────────────────────────┤";
const char* const bottomBorder =
    "└───────────────┴───────────────────────┴─────────────────────────────────────┘";

// Each test writes in a fresh directory of its own, the current directory while it runs.
class ReportTest : public testing::Test {
 protected:
  void SetUp() override {
    startMachineWithKeys("");
    previous_ = fs::current_path();
    directory_ = freshTestDirectory();
    fs::create_directories(directory_);
    fs::current_path(directory_);
    setExampleTorsor();
  }
  void TearDown() override {
    releaseReport();
    fs::current_path(previous_);
  }
  const fs::path& directory() const { return directory_; }

 private:
  fs::path previous_;
  fs::path directory_;
};

TEST_F(ReportTest, TheWorkedExampleByteForByteReplacingAnOlderFile) {
  std::ofstream(directory() / "KIMVEL0.TXT") << std::string(3000, 'x');
  openReport();
  EXPECT_TRUE(torsorState.reportEnabled);
  writeRows();
  closeReport();

  const std::string bytes = fileBytes(directory() / "KIMVEL0.TXT");
  EXPECT_EQ(bytes, fileBytes(fs::path(ROTEVAL_SOURCE_DIR) / "tests/golden/KIMVEL0.TXT"));
  ASSERT_EQ(bytes.size(), 940u);
  std::size_t lineSix = 0;
  for (int line = 1; line < 6; ++line) lineSix = bytes.find("\r\n", lineSix) + 2;
  EXPECT_EQ(static_cast<unsigned char>(bytes[lineSix]), 218);
  EXPECT_EQ(bytes.back(), '\n');
}

TEST_F(ReportTest, CountsOfZeroAndBelowAreWrittenAsTypedWithOneRowOrNone) {
  struct Case {
    std::int16_t pointCount;
    const char* lineFive;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {0,
       "     NOMBRE DE POINTS I : 0  -  PAS : 10",
       {"│ I (0, 0,    0)│ Ri:(0, 0,    40)   40 │ Mi:(    0,     0,    30)    30"}},
      {-3, "     NOMBRE DE POINTS I : -3  -  PAS : 10", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointCount);
    torsorState.pointCount = c.pointCount;
    openReport();
    writeRows();
    closeReport();
    const std::vector<std::string> lines = reportLines(directory() / "KIMVEL0.TXT");
    ASSERT_EQ(lines.size(), 9 + c.rows.size());
    EXPECT_EQ(lines[4], c.lineFive);
    EXPECT_EQ(lines[7], middleBorder);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end() - 1), c.rows);
    EXPECT_EQ(lines.back(), bottomBorder);
  }
}

TEST_F(ReportTest, CellsRoundHalvesAwayFromZeroAndWidenWithoutCutting) {
  struct Case {
    const char* what;
    double pointX;
    double resultantZ;
    double resultantNorm;
    Vec3 momentI;
    double momentINorm;
    const char* lineThree;
    const char* row;
  };
  // clang-format off
  const Case cases[] = {
      {"wide values", -1000, 123456, 123456, {0, 0, 30}, 30,
       "     RESULTANTE ORIGINE/Z (Ro) (0, 0, 123456.00)  norme = 123456.00",
       "│ I (0, 0, -1000)│ Ri:(0, 0, 123456)123456 │ Mi:(    0,     0,    30)    30"},
      {"a half", 20, 12.5, 12.5, {0, 8, 30}, 31,
       "     RESULTANTE ORIGINE/Z (Ro) (0, 0, 12.50)  norme = 12.50",
       "│ I (0, 0,   20)│ Ri:(0, 0,    13)   13 │ Mi:(    0,     8,    30)    31"},
      {"a negative half", 0, -12.5, 12.5, {2.5, -2.5, 0}, 4,
       "     RESULTANTE ORIGINE/Z (Ro) (0, 0, -12.50)  norme = 12.50",
       "│ I (0, 0,    0)│ Ri:(0, 0,   -13)   13 │ Mi:(    3,    -3,     0)     4"},
      {"minus zero", -0.4, 40, 40, {-0.3, 0, 0.4}, 0,
       "     RESULTANTE ORIGINE/Z (Ro) (0, 0, 40.00)  norme = 40.00",
       "│ I (0, 0,   -0)│ Ri:(0, 0,    40)   40 │ Mi:(   -0,     0,     0)     0"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    torsorState.resultant.z = c.resultantZ;
    torsorState.resultantNorm = c.resultantNorm;
    openReport();
    torsorState.pointI.x = c.pointX;
    torsorState.momentI = c.momentI;
    torsorState.momentINorm = c.momentINorm;
    writeReportPointCell();
    writeReportResultantCell();
    writeReportMomentCell();
    closeReport();
    const std::vector<std::string> lines = reportLines(directory() / "KIMVEL0.TXT");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[2], c.lineThree);
    EXPECT_EQ(lines[8], c.row);
  }
}

TEST_F(ReportTest, ReleasingKeepsWhatWasWrittenWithoutTheBottomBorder) {
  openReport();
  writeRows();
  releaseReport();
  EXPECT_FALSE(torsorState.reportEnabled);
  releaseReport();
  closeReport();  // nothing is open any more: nothing happens

  const std::string golden = fileBytes(fs::path(ROTEVAL_SOURCE_DIR) / "tests/golden/KIMVEL0.TXT");
  const std::string withoutBorder = golden.substr(0, golden.rfind("\r\n", golden.size() - 3) + 2);
  EXPECT_EQ(fileBytes(directory() / "KIMVEL0.TXT"), withoutBorder);
}

// The name or the directory cannot take the file.
struct CreationFailure {
  const char* what;
  std::function<void(const fs::path& directory)> prepare;
  int status;
};

class ReportCreationTest : public ReportTest,
                           public testing::WithParamInterface<CreationFailure> {};

TEST_P(ReportCreationTest, EndsTheRunWithTheSystemsErrorNumber) {
  GetParam().prepare(directory());
  if (IsSkipped()) return;
  const std::optional<ProgramEnd> end = endOf(openReport);
  // The working directory may be gone; go back before anything else looks at files.
  fs::current_path(directory().parent_path());
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, GetParam().status);
  const std::string number = "00" + std::to_string(GetParam().status);
  EXPECT_EQ(end->message,
            "Runtime error " + number + " at " + torsorState.reportFileName + " (création).");
  EXPECT_FALSE(torsorState.reportEnabled);
}

// Fills every free descriptor below a lowered limit, then gives them back after the test.
class DescriptorsTaken {
 public:
  DescriptorsTaken() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) taken_.push_back(fd);
  }
  ~DescriptorsTaken() {
    for (int fd : taken_) ::close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};

INSTANTIATE_TEST_SUITE_P(
    Failures, ReportCreationTest,
    testing::Values(
        CreationFailure{"NameIsADirectory",
                        [](const fs::path& dir) { fs::create_directory(dir / "KIMVEL0.TXT"); }, 5},
        CreationFailure{"DirectoryMissing",
                        [](const fs::path&) { torsorState.reportFileName = "absent/KIMVEL0.TXT"; },
                        3},
        CreationFailure{"CurrentDirectoryRemoved", [](const fs::path& dir) { fs::remove(dir); }, 3},
        CreationFailure{"ReadOnlyDirectory",
                        [](const fs::path& dir) {
                          if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
                          fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
                        },
                        5}),
    [](const testing::TestParamInfo<CreationFailure>& failure) { return failure.param.what; });

TEST_F(ReportTest, NoFreeDescriptorEndsTheRunWithFour) {
  std::optional<ProgramEnd> end;
  {
    DescriptorsTaken taken;
    end = endOf(openReport);
  }
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 4);
  EXPECT_EQ(end->message, "Runtime error 004 at KIMVEL0.TXT (création).");
}

TEST_F(ReportTest, AFullDiskEndsTheRunWith101AndKeepsTheFile) {
  fs::create_symlink("/dev/full", directory() / "KIMVEL0.TXT");
  openReport();
  writeRows();
  const std::optional<ProgramEnd> end = endOf(closeReport);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 101);
  EXPECT_EQ(end->message, "Runtime error 101 at KIMVEL0.TXT (écriture).");
  EXPECT_FALSE(torsorState.reportEnabled);
  EXPECT_TRUE(fs::is_symlink(directory() / "KIMVEL0.TXT"));
}

// A row as the general number texts write it, for reports too long to keep as golden files.
std::string expectedRow(double x) {
  const TorsorState& t = torsorState;
  const Vec3 m = transportedMoment({x, 0, 0});
  return "│ I (0, 0, " + fixedText(x, 4, 0) + ")│ Ri:(0, 0, " + fixedText(t.resultant.z, 5, 0) +
         ")" + fixedText(t.resultantNorm, 5, 0) + " │ Mi:(" + fixedText(m.x, 5, 0) + ", " +
         fixedText(m.y, 5, 0) + ", " + fixedText(m.z, 5, 0) + ") " +
         fixedText(roundedNorm(m), 5, 0);
}

// Several blocks, each written as it fills while the rows go on: every row is there once, in
// order, and the file ends with the bottom border.
TEST_F(ReportTest, ALongReportHoldsEveryRowInOrder) {
  TorsorState& t = torsorState;
  t.pointCount = 16000;  // 32 001 rows, about 2.4 MB: two full blocks and a part
  t.step = 3;
  t.resultant.z = -1234.5;
  t.resultantNorm = 1234.5;
  openReport();
  writeRows();
  closeReport();
  const std::vector<std::string> lines = reportLines(directory() / "KIMVEL0.TXT");
  ASSERT_EQ(lines.size(), 8u + 32001u + 1u);
  for (int i = -t.pointCount; i <= t.pointCount; ++i) {
    const double x = static_cast<double>(i * t.step);
    ASSERT_EQ(lines[static_cast<std::size_t>(8 + i + t.pointCount)], expectedRow(x)) << x;
  }
  EXPECT_EQ(lines.back(), bottomBorder);
}

// A file size limit lets a block through only in part: the file keeps exactly what reached it,
// whether the block that fails is the first, a later one or the last, written at the close.
struct MidwayFailure {
  std::int16_t pointCount;
  rlim_t limit;
};

class ReportMidwayFailureTest : public ReportTest,
                                public testing::WithParamInterface<MidwayFailure> {};

TEST_P(ReportMidwayFailureTest, KeepsEveryByteWrittenBeforeIt) {
  torsorState.pointCount = GetParam().pointCount;
  openReport();
  writeRows();
  closeReport();
  const std::string complete = fileBytes(directory() / "KIMVEL0.TXT");
  fs::remove(directory() / "KIMVEL0.TXT");

  const rlim_t limit = GetParam().limit;
  ASSERT_LT(limit, complete.size());
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const rlimit lowered{limit, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &lowered);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  const std::optional<ProgramEnd> end = endOf([] {
    openReport();
    writeRows();
    closeReport();
  });
  std::signal(SIGXFSZ, previousHandler);
  setrlimit(RLIMIT_FSIZE, &saved);

  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 101);
  EXPECT_EQ(end->message, "Runtime error 101 at KIMVEL0.TXT (écriture).");
  const std::string kept = fileBytes(directory() / "KIMVEL0.TXT");
  EXPECT_EQ(kept.size(), limit);
  EXPECT_TRUE(kept == complete.substr(0, limit)) << "the bytes kept differ from those written";
}

INSTANTIATE_TEST_SUITE_P(Blocks, ReportMidwayFailureTest,
                         testing::Values(MidwayFailure{1000, 100000},      // 148 kB, one block
                                         MidwayFailure{16000, 1500000},    // 2.4 MB, the second
                                         MidwayFailure{16000, 2400000}));  // the last, at close

}  // namespace
