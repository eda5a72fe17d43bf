// The yes/no answer, the wait for any key and the double frame.
#include "console/dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/screen.h"
#include "tests/support/program_run.h"
#include "torsor/torsor_state.h"

namespace {

struct YesNoCase {
  std::string keys;
  char answer;
};

class AskYesNo : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(AskYesNo, FoldsLowerCaseAndIgnoresEveryOtherKeyWithoutTrace) {
  startMachineWithKeys(GetParam().keys);
  const auto before = screen().cells;
  EXPECT_EQ(askYesNo(), GetParam().answer);
  EXPECT_EQ(torsorState.answer, GetParam().answer);
  EXPECT_TRUE(screen().cells == before);
}

// \x82 is é and \x85 à in code page 437: accented letters are not folded. 0 then 59 is F1.
INSTANTIATE_TEST_SUITE_P(Keys, AskYesNo,
                         ::testing::Values(YesNoCase{"O", 'O'}, YesNoCase{"o", 'O'},
                                           YesNoCase{"N", 'N'}, YesNoCase{"n", 'N'},
                                           YesNoCase{"\r\x1b"
                                                     "5Yy\x82\x85"
                                                     "0n",
                                                     'N'},
                                           YesNoCase{std::string("\0;o", 3), 'O'}));

TEST(AskYesNoKeys, ReadsOnlyUpToTheAnswer) {
  startMachineWithKeys("xOn");
  EXPECT_EQ(askYesNo(), 'O');
  EXPECT_EQ(askYesNo(), 'N');
}

TEST(WaitForKey, ConsumesTheKeyThatEndsIt) {
  startMachineWithKeys("ON");
  waitForKey();
  EXPECT_EQ(askYesNo(), 'N');

  startMachineWithKeys("O");
  waitForKey();
  EXPECT_THROW(askYesNo(), ProgramEnd);
}

TEST(DrawScreenFrame, FramesRowsOneToTwentyFourOnTheBackgroundAndLeavesRow25) {
  startMachineWithKeys("");
  setBackgroundColour(1);
  setTextColour(14);
  clearScreen();
  moveCursor(30, 12);
  writeText("effacé par le cadre");
  moveCursor(1, 25);
  writeText("ligne 25");
  const auto row25 = textRow(screen(), 25);

  drawScreenFrame();

  const Screen& shown = screen();
  EXPECT_EQ(textRow(shown, 1), "╔" + repeated("═", 78) + "╗");
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(textRow(shown, row), "║" + std::string(78, ' ') + "║") << row;
  }
  EXPECT_EQ(textRow(shown, 24), "╚" + repeated("═", 78) + "╝");
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(shown.cell(column, row).attribute, 0x17) << column << "," << row;
    }
  }
  EXPECT_EQ(textRow(shown, 25), row25);
  EXPECT_EQ(shown.cell(1, 25).attribute, 0x1E);

  // The colour is left light grey for the texts written after the frame.
  moveCursor(10, 10);
  writeText("x");
  EXPECT_EQ(shown.cell(10, 10).attribute, 0x17);
}

}  // namespace
