// Every distinct screen of the example runs, compared whole with its golden file under
// tests/golden/screens/<run>/, and the example's report with tests/golden/KIMVEL0.TXT (see
// tests/support/screen_golden.h; `make goldens` rewrites them).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/screen_golden.h"

namespace {

// The example torsor: O = (0, 0, -50), Zs = 40, Zmo = 30, N = 2, step 10; no changes.
const std::string exampleTorsor = "0\r0\r-50\r40\r30\r2\r10\rN";

struct GoldenRun {
  const char* name;
  std::string keys;
  bool reportPlaceTaken;    // a directory named KIMVEL0.TXT where the report goes
  bool writesGoldenReport;  // its KIMVEL0.TXT is tests/golden/KIMVEL0.TXT
  // The screens the run shows first, in order, one name each; the last is the screen it ended on.
  std::vector<const char*> screens;
};

const GoldenRun goldenRuns[] = {
    {"example",
     // The title key, the torsor, yes to the report, the end of the viewing; yes to the zoom,
     // one '+' and Esc; the end of the redraw; no, no, and the key of the farewell.
     "t" + exampleTorsor + "O" + " " + "O+\x1b" + " " + "NN" + " ",
     false,
     true,
     {"title", "form_xo", "form_yo", "form_zo", "form_zs", "form_zmo", "form_point_count",
      "form_step", "modify_question", "report_question", "drawing", "zoom_question", "zoom_dialog",
      "zoom_dialog_plus", "redraw", "redraw_zoom_question", "torsor_question", "farewell", "end"}},
    {"zero_torsor",
     // A moment of 0.4 N.m rounds to a zero norm: the message; its key leaves the black screen
     // the example ends on.
     "t0\r0\r-50\r0\r0.4\r ",
     false,
     false,
     {"form_zmo", "message"}},
    {"runtime_error",
     // The report cannot be created where a directory takes its place: error 005.
     "t" + exampleTorsor + "O",
     true,
     false,
     {"end"}},
};

// The screens a run showed at its waits and at its end, each once, leaving out those an earlier
// run of the table showed.
std::vector<const Screen*> newScreens(const ProgramRun& run, std::set<std::string>& seen) {
  std::vector<const Screen*> screens;
  const auto keep = [&](const Screen& shown) {
    if (seen.insert(screenGoldenText(shown)).second) screens.push_back(&shown);
  };
  for (const RecordedScreen& wait : run.waits) keep(wait.screen);
  if (run.finished) keep(run.finished->screen);
  return screens;
}

// The first characters of the first row with text, to name a screen in a message.
std::string firstWords(const Screen& shown) {
  if (shown.mode == ScreenMode::graphics) return "(graphics)";
  for (int row = 1; row <= textRows; ++row) {
    const std::string text = textRow(shown, row);
    if (text.find_first_not_of(" ║╔╗═") != std::string::npos) return text;
  }
  return "(blank)";
}

std::filesystem::path goldenPath(const GoldenRun& run, std::size_t index) {
  const std::string number = (index < 9 ? "0" : "") + std::to_string(index + 1);
  return std::filesystem::path(ROTEVAL_SOURCE_DIR) / "tests/golden/screens" / run.name /
         (number + "-" + run.screens[index] + ".txt");
}

// When updating, goldens of screens a run no longer shows go.
void removeStaleGoldens(const GoldenRun& run) {
  const auto dir = std::filesystem::path(ROTEVAL_SOURCE_DIR) / "tests/golden/screens" / run.name;
  if (!std::filesystem::exists(dir)) return;
  std::set<std::filesystem::path> current;
  for (std::size_t i = 0; i < run.screens.size(); ++i) current.insert(goldenPath(run, i));
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!current.count(entry.path())) std::filesystem::remove(entry.path());
  }
}

TEST(ScreenGoldens, EveryScreenOfTheExampleRunsIsItsGoldenWhole) {
  std::set<std::string> seen;
  for (const GoldenRun& golden : goldenRuns) {
    SCOPED_TRACE(golden.name);
    const auto dir = freshTestDirectory() / golden.name;
    if (golden.reportPlaceTaken) std::filesystem::create_directories(dir / "KIMVEL0.TXT");
    const ProgramRun run = runProgramWithKeys(golden.keys, dir);
    const std::vector<const Screen*> screens = newScreens(run, seen);
    std::string shown;
    for (const Screen* screen : screens) shown += "  " + firstWords(*screen) + "\n";
    ASSERT_EQ(screens.size(), golden.screens.size())
        << "the run shows other screens than its golden names; it shows:\n"
        << shown;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      SCOPED_TRACE(golden.screens[i]);
      expectGolden(screenGoldenText(*screens[i]), *screens[i], goldenPath(golden, i));
    }
    if (golden.writesGoldenReport) {
      expectGoldenReport(fileBytes(dir / "KIMVEL0.TXT"),
                         std::filesystem::path(ROTEVAL_SOURCE_DIR) / "tests/golden/KIMVEL0.TXT");
    }
    if (updatingGoldens()) removeStaleGoldens(golden);
  }
}

}  // namespace
