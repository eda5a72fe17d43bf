// The zoom dialog: the factor after every key, its floor, the exact zero test, Esc.
#include "console/zoom_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "tests/support/program_run.h"
#include "torsor/torsor_state.h"

namespace {

constexpr int greyOnBlue = 0x17;

// The dialog as the program flow reaches it: a blue text background left by the form, and
// (when asked) graphics mode with a drawing on the screen.
void runZoomDialogWithKeys(const std::string& keys, double factor, bool fromGraphics) {
  startMachineWithKeys(keys);
  setBackgroundColour(1);
  if (fromGraphics) {
    ASSERT_GE(registerbgidriver(egaVgaDriver), 0);
    int driver = 0;
    int mode = 0;
    initgraph(driver, mode, "");
    ASSERT_EQ(graphresult(), grOk);
    line(0, 0, 100, 100);
  }
  torsorState.zoomFactor = factor;
  runZoomDialog();
}

// The factor's cells (columns 36 to 40 of row 5) at each key wait.
std::vector<std::string> factorsShown() {
  std::vector<std::string> shown;
  for (const auto& wait : recordedWaits()) shown.push_back(textAt(wait.screen, 36, 5, 5));
  return shown;
}

// Its whole screen is a golden (screen_golden_test).
TEST(ZoomDialog, FromGraphicsGoesToTextAndShowsTheFactorAfterEveryKey) {
  runZoomDialogWithKeys("+++\x1b", 1.0, true);
  const auto& waits = recordedWaits();
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(waits.front().screen.mode, ScreenMode::text);
  EXPECT_EQ(factorsShown(), (std::vector<std::string>{"1.00 ", "1.10 ", "1.20 ", "1.30 "}));
  EXPECT_NEAR(torsorState.zoomFactor, 1.3, 1e-12);
}

struct ZoomCase {
  const char* name;
  double start;
  std::string keys;                // Esc is added at the end
  std::vector<std::string> shown;  // the factor at each wait, the last after the last key
  double end;
};

class ZoomKeys : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomKeys, ShowsTheFactorAfterEveryKey) {
  const ZoomCase& zoom = GetParam();
  runZoomDialogWithKeys(zoom.keys + "\x1b", zoom.start, false);
  const auto shown = factorsShown();
  ASSERT_GE(shown.size(), zoom.shown.size());
  EXPECT_EQ(
      std::vector<std::string>(shown.end() - static_cast<long>(zoom.shown.size()), shown.end()),
      zoom.shown);
  EXPECT_EQ(shown.size(), zoom.keys.size() + 1);
  EXPECT_NEAR(torsorState.zoomFactor, zoom.end, 1e-12);
  EXPECT_GT(torsorState.zoomFactor, 0);
}

const ZoomCase zoomCases[] = {
    {"EscAtOnce", 2.5, "", {"2.50 "}, 2.5},
    {"OtherKeysChangeNothing",
     1.0,
     "a5\r=\x82",
     {"1.00 ", "1.00 ", "1.00 ", "1.00 ", "1.00 ", "1.00 "},
     1.0},
    {"ExactZeroBecomesOneTenth", 0.1, "--", {"0.10 ", "0.10 ", "0.10 "}, 0.1},
    // Ten tenths off 1.0 leave a floating-point remainder, not zero: it stays, shown as 0.00,
    // and the next '-' takes its distance to one tenth.
    {"RemainderIsKept", 1.0, "-----------", {"0.10 ", "0.00 ", "0.10 "}, 0.1},
    // Falling below 10 blanks the cell the fifth character left.
    {"ShorterFactorBlanksTheCellAfterIt", 10.0, "-+", {"10.00", "9.90 ", "10.00"}, 10.0},
};

INSTANTIATE_TEST_SUITE_P(Keys, ZoomKeys, ::testing::ValuesIn(zoomCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ZoomDialog, TheRemainderIsNotZero) {
  runZoomDialogWithKeys("----------\x1b", 1.0, false);
  EXPECT_GT(torsorState.zoomFactor, 0);
  EXPECT_LT(torsorState.zoomFactor, 1e-12);
}

TEST(ZoomDialog, TheBlankedCellIsLightGreyOnBlue) {
  runZoomDialogWithKeys("-\x1b", 10.0, false);
  const Screen& shown = recordedWaits().back().screen;
  EXPECT_EQ(textAt(shown, 40, 5, 1), " ");
  EXPECT_EQ(shown.cell(40, 5).attribute, greyOnBlue);
}

}  // namespace
