// Whole runs: the order of the screens, the end-of-drawing dialog, the loops and the report.
#include "app/program_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "tests/support/program_run.h"

namespace {

const std::string titleKey = "t";
// The example torsor: O = (0, 0, -50), Zs = 40, Zmo = 30, N = 2, step 10; no changes.
const std::string exampleTorsor = "0\r0\r-50\r40\r30\r2\r10\rN";
const std::string withReport = exampleTorsor + "O";
const std::string withoutReport = exampleTorsor + "N";
const std::string endViewing = " ";
const std::string farewell = "NN ";

// The report of the example torsor as the file holds it, under the name `name`.
std::string exampleReport(const std::string& name) {
  std::string report = fileBytes(ROTEVAL_SOURCE_DIR "/tests/golden/KIMVEL0.TXT");
  report.replace(report.find("KIMVEL0.TXT"), 11, name);
  return report;
}

bool isYellowText(const Primitive& p) { return p.kind == Primitive::Kind::text && p.colour == 14; }

// The yellow texts on the screen at a wait, "x,y:text" each.
std::vector<std::string> yellowTexts(const RecordedScreen& wait) {
  std::vector<std::string> texts;
  for (const Primitive& p : wait.primitives) {
    if (isYellowText(p)) {
      texts.push_back(std::to_string(p.x1) + "," + std::to_string(p.y1) + ":" +
                      cp437ToUtf8(p.text));
    }
  }
  return texts;
}

// A finished drawing waiting for the key that ends its viewing: axes first, no question yet.
bool isViewing(const RecordedScreen& wait) {
  if (wait.screen.mode != ScreenMode::graphics || wait.primitives.empty()) return false;
  const Primitive& first = wait.primitives.front();
  return first.kind == Primitive::Kind::line && first.colour == 13 && yellowTexts(wait).empty();
}

std::vector<const RecordedScreen*> viewings(const ProgramRun& run) {
  std::vector<const RecordedScreen*> found;
  for (const RecordedScreen& wait : run.waits) {
    if (isViewing(wait)) found.push_back(&wait);
  }
  return found;
}

// The end of the drawing's x axis: cx − rounded(43 × zoom).
int xAxisEnd(const RecordedScreen& viewing) { return viewing.primitives.front().x2; }

const std::string zoomQuestion =
    "100,399:M O D I F I E R  L E  Z O O M  E T  R E T R A C E R  <O/N> ?";
const std::string torsorQuestion =
    "100,419:A U T R E  T O R S E U R  A  E V A L U E R     <Oui/Non>  ? ";
const std::string farewellText =
    "90,439:  F i n  d ' R O T E V A L  D ' U N  T O R S E U R  ! ! ! ";

TEST(ProgramFlow, TheCompleteExampleWritesItsReportAndSaysFarewell) {
  const auto dir = freshTestDirectory();
  const ProgramRun run = runProgramWithKeys(titleKey + withReport + endViewing + farewell, dir);
  EXPECT_EQ(run.status, 0) << run.message;
  EXPECT_TRUE(run.message.empty());
  const std::string report = fileBytes(dir / "KIMVEL0.TXT");
  EXPECT_EQ(report.size(), 940u);
  EXPECT_EQ(report, exampleReport("KIMVEL0.TXT"));
  // The last four waits: viewing, the zoom question, the torsor question, the farewell.
  ASSERT_GE(run.waits.size(), 4u);
  const std::size_t n = run.waits.size();
  EXPECT_TRUE(isViewing(run.waits[n - 4]));
  EXPECT_EQ(yellowTexts(run.waits[n - 3]), std::vector<std::string>{zoomQuestion});
  EXPECT_EQ(yellowTexts(run.waits[n - 2]),
            (std::vector<std::string>{zoomQuestion, torsorQuestion}));
  EXPECT_EQ(yellowTexts(run.waits[n - 1]),
            (std::vector<std::string>{zoomQuestion, torsorQuestion, farewellText}));
  for (const Primitive& p : run.waits[n - 1].primitives) {
    if (isYellowText(p)) {
      EXPECT_EQ(p.font, 6);
    }
  }
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.finished->screen.mode, ScreenMode::text);
}

TEST(ProgramFlow, TheKeyEndingADrawingIsNeverAnAnswerAndOtherKeysAreIgnored) {
  const auto dir = freshTestDirectory();
  // 'O' ends the viewing; then stray keys at both questions before each 'N'.
  const ProgramRun run =
      runProgramWithKeys(titleKey + withoutReport + "O" + "xY\r1N" + "2\x1bn" + " ", dir);
  EXPECT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(viewings(run).size(), 1u);
  std::size_t atZoomQuestion = 0;
  std::size_t atTorsorQuestion = 0;
  for (const RecordedScreen& wait : run.waits) {
    const std::vector<std::string> texts = yellowTexts(wait);
    if (texts == std::vector<std::string>{zoomQuestion}) ++atZoomQuestion;
    if (texts == std::vector<std::string>{zoomQuestion, torsorQuestion}) ++atTorsorQuestion;
  }
  // One wait per key read: x, Y, Enter, 1 and the N; then 2, Esc and the n.
  EXPECT_EQ(atZoomQuestion, 5u);
  EXPECT_EQ(atTorsorQuestion, 3u);
  EXPECT_FALSE(std::filesystem::exists(dir / "KIMVEL0.TXT"));
}

TEST(ProgramFlow, ZoomChangesRedrawTheSameTorsorAndAddNoReportRows) {
  const auto dir = freshTestDirectory();
  const std::string zoomIn = "O+\x1b";
  const ProgramRun run =
      runProgramWithKeys(titleKey + withReport + endViewing + zoomIn + endViewing + zoomIn +
                             endViewing + zoomIn + endViewing + farewell,
                         dir);
  EXPECT_EQ(run.status, 0) << run.message;
  const std::vector<const RecordedScreen*> drawings = viewings(run);
  ASSERT_EQ(drawings.size(), 4u);
  // Zoom 1.0, 1.1, 1.2, 1.3: 43, 47.3, 51.6 and 55.9 pixels, each factor adding up.
  const int expectedEnds[] = {276, 272, 267, 263};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(xAxisEnd(*drawings[i]), expectedEnds[i]);
  EXPECT_EQ(fileBytes(dir / "KIMVEL0.TXT"), exampleReport("KIMVEL0.TXT"));
  EXPECT_FALSE(std::filesystem::exists(dir / "KIMVEL1.TXT"));
}

TEST(ProgramFlow, AnotherTorsorStartsAtZoomOneWithTheNextReportNumber) {
  const auto dir = freshTestDirectory();
  const ProgramRun run =
      runProgramWithKeys(titleKey + withoutReport + endViewing + "O++\x1b" + endViewing + "NO" +
                             withReport + endViewing + farewell,
                         dir);
  EXPECT_EQ(run.status, 0) << run.message;
  const std::vector<const RecordedScreen*> drawings = viewings(run);
  ASSERT_EQ(drawings.size(), 3u);
  EXPECT_EQ(xAxisEnd(*drawings[1]), 267);
  EXPECT_EQ(xAxisEnd(*drawings[2]), 276);
  EXPECT_FALSE(std::filesystem::exists(dir / "KIMVEL0.TXT"));
  EXPECT_EQ(fileBytes(dir / "KIMVEL1.TXT"), exampleReport("KIMVEL1.TXT"));
}

TEST(ProgramFlow, AZeroTorsorEndsTheRunNormallyAtTheFirstOrALaterTorsor) {
  const struct {
    const char* name;
    std::string keys;
  } cases[] = {
      // A moment of 0.4 N.m rounds to a zero norm.
      {"first torsor, Zmo 0.4", titleKey + "0\r0\r-50\r0\r0.4\r" + " "},
      {"second torsor", titleKey + withoutReport + endViewing + "NO" + "0\r0\r0\r0\r0\r" + " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = freshTestDirectory();
    const ProgramRun run = runProgramWithKeys(c.keys, dir);
    EXPECT_EQ(run.status, 0) << run.message;
    EXPECT_TRUE(run.message.empty());
    ASSERT_GE(run.waits.size(), 1u);
    EXPECT_EQ(textAt(run.waits.back().screen, 18, 13, 34), "TORSEUR NUL !!! ==> FIN DE ROTEVAL");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.finished->screen.mode, ScreenMode::text);
    EXPECT_EQ(textRow(run.finished->screen, 13), std::string(textColumns, ' '));
    EXPECT_EQ(run.finished->screen.cell(1, 1).attribute >> 4, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
  }
}

TEST(ProgramFlow, KeysRunningOutEndTheRunWithStatusTwoAndKeepTheReport) {
  const std::string complete = exampleReport("KIMVEL0.TXT");
  // Without its bottom border: the table is closed only by the key that ends the viewing.
  const std::string withoutBorder =
      complete.substr(0, complete.rfind("\r\n", complete.size() - 3) + 2);
  const struct {
    const char* name;
    std::string keys;
    std::string report;
  } cases[] = {
      {"while the drawing is viewed", titleKey + withReport, withoutBorder},
      {"at the zoom question", titleKey + withReport + endViewing, complete},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = freshTestDirectory();
    const ProgramRun run = runProgramWithKeys(c.keys, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.message, "roteval: keyboard input ended");
    EXPECT_EQ(fileBytes(dir / "KIMVEL0.TXT"), c.report);
  }
}

}  // namespace
