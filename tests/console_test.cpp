// The text console: writing, wrapping and scrolling, keys, typed lines and typed numbers.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/program_end.h"
#include "platform/screen.h"
#include "tests/support/program_run.h"

namespace {

// Text padded with blanks to `width` characters.
std::string padded(std::string text, std::size_t width) {
  return text + std::string(width - utf8ToCp437(text).size(), ' ');
}

class ConsoleTest : public ::testing::Test {
 protected:
  // A fresh machine and display, also between the cases of a table.
  void SetUp() override { startMachineWithKeys(""); }
  // The keys typed from now on; `answerAtEnd` once they have run out.
  static void type(std::string_view keys, int answerAtEnd = keyInputEnded) {
    replaceKeys(keys, answerAtEnd);
  }
  // Writes `text` at (column, row), as the form writes a prompt.
  static void prompt(int column, int row, std::string_view text) {
    moveCursor(column, row);
    writeText(text);
  }
  static std::pair<int, int> cursor() { return {screen().cursorColumn, screen().cursorRow}; }
};

TEST_F(ConsoleTest, WritesInTheCurrentColoursAndClears) {
  setTextColour(14);
  setBackgroundColour(1);
  writeText("Tracé");
  EXPECT_EQ(textAt(screen(), 1, 1, 6), "Tracé ");
  EXPECT_EQ(screen().cell(5, 1), (TextCell{130, 0x1E}));
  EXPECT_EQ(screen().cell(6, 1).attribute, 0x07);
  EXPECT_EQ(cursor(), std::make_pair(6, 1));
  clearScreen();
  for (const TextCell& cell : screen().cells) ASSERT_EQ(cell, (TextCell{' ', 0x1E}));
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(ConsoleTest, IgnoresACursorPlaceOutsideTheScreen) {
  moveCursor(80, 25);
  for (const auto& [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, -1}}) {
    moveCursor(column, row);
    EXPECT_EQ(cursor(), std::make_pair(80, 25)) << column << "," << row;
  }
}

TEST_F(ConsoleTest, WrapsAfterColumn80AndFollowsLineEnds) {
  writeText(std::string(81, 'a'));
  EXPECT_EQ(screen().cell(1, 2).code, 'a');
  EXPECT_EQ(cursor(), std::make_pair(2, 2));
  writeText("b\r\nc\nd");  // CR goes to column 1; LF alone keeps the column
  EXPECT_EQ(textAt(screen(), 1, 2, 4), "ab  ");
  EXPECT_EQ(textAt(screen(), 1, 3, 3), "c  ");
  EXPECT_EQ(textAt(screen(), 1, 4, 3), " d ");
}

TEST_F(ConsoleTest, TheLastCellOfRow24DoesNotScroll) {
  prompt(1, 1, "top");
  prompt(80, 24, "╝");
  EXPECT_EQ(textRow(screen(), 1).substr(0, 3), "top");
  EXPECT_EQ(screen().cell(80, 24).code, 188);
  EXPECT_EQ(cursor(), std::make_pair(1, 25));
}

TEST_F(ConsoleTest, ScrollsOnlyWhenLeavingRow25) {
  prompt(1, 1, "top");
  prompt(1, 2, "second");
  setBackgroundColour(1);
  prompt(80, 25, "Y");
  EXPECT_EQ(textRow(screen(), 1).substr(0, 3), "top");  // the full bottom row stays in view
  EXPECT_EQ(cursor(), std::make_pair(80, 25));
  writeText("Z");
  EXPECT_EQ(textRow(screen(), 1).substr(0, 6), "second");
  EXPECT_EQ(screen().cell(80, 24).code, 'Y');
  EXPECT_EQ(screen().cell(1, 25).code, 'Z');
  EXPECT_EQ(screen().cell(2, 25), (TextCell{' ', 0x17}));  // the new row in the current colours
  EXPECT_EQ(cursor(), std::make_pair(2, 25));
  writeText("\n");
  EXPECT_EQ(screen().cell(1, 24).code, 'Z');
  EXPECT_EQ(cursor(), std::make_pair(2, 25));
}

TEST_F(ConsoleTest, ALineEndAfterAFullRowGivesTheSameScreenOnRows24And25) {
  prompt(1, 24, std::string(80, 'x') + "\r\n");
  const Screen fromRow24 = screen();
  resetConsole();
  prompt(1, 1, "\n");
  prompt(1, 25, std::string(80, 'x') + "\r\n");
  EXPECT_EQ(screen().cells, fromRow24.cells);
  EXPECT_EQ(cursor(), std::make_pair(1, 25));
}

TEST_F(ConsoleTest, KeysComeAsCodesAndWaitingConsumesNothing) {
  type(std::string("\0\x48", 2) + "a");
  EXPECT_EQ(readKeyCode(), 0);
  EXPECT_EQ(readKeyCode(), 0x48);
  EXPECT_TRUE(keyCodeWaiting());
  EXPECT_TRUE(keyCodeWaiting());
  EXPECT_EQ(readKeyCode(), 'a');
  EXPECT_EQ(recordedWaits().size(), 3u);  // every wait shows the screen once
}

// Displays only report why no key comes; the status and the line are decided in one place.
TEST_F(ConsoleTest, EndsTheRunWhenTheKeysRunOutOrTheUserInterruptsOrASignalComes) {
  const struct {
    int answer;
    int status;
    std::string message;
  } cases[] = {{keyInputEnded, 2, "roteval: keyboard input ended"},
               {keyInterrupted, 130, "roteval: run interrupted"},
               {keySignalled(15), 143, "roteval: terminated by signal 15"},
               {keySignalled(1), 129, "roteval: terminated by signal 1"}};
  for (const auto& c : cases) {
    SetUp();
    type("1", c.answer);
    try {
      readInteger();
      FAIL() << "the read went on without keys";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, c.status);
      EXPECT_EQ(end.message, c.message);
    }
  }
}

// Every answer of a display that no key will come, with the display's reason where it has one.
TEST(RunEnd, EachAnswerWithoutKeysHasItsStatusAndLine) {
  const struct {
    int answer;
    std::string why;
    int status;
    std::string message;
  } cases[] = {
      {keySignalled(SIGINT), "", 130, "roteval: run interrupted"},
      {keySignalled(SIGQUIT), "", 131, "roteval: terminated by signal 3"},
      {keySignalled(SIGXFSZ), "", 153, "roteval: terminated by signal 25"},
      {keyDisplayLost, "terminal hung up", 129, "roteval: display lost: terminal hung up"},
      {keyDisplayLost, "X connection broken", 129, "roteval: display lost: X connection broken"},
      {keyInputFailed, "cannot read the key file 'k': Input/output error", 1,
       "roteval: cannot read the key file 'k': Input/output error"},
  };
  for (const auto& c : cases) {
    try {
      endRunWithoutKeys(c.answer, c.why);
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, c.status) << c.message;
      EXPECT_EQ(end.message, c.message);
    }
  }
}

TEST_F(ConsoleTest, EndProgramShowsItsMessageOnALineOfItsOwn) {
  prompt(1, 3, "x");
  try {
    endProgram(101, "Runtime error 101 at report.", true);
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 101);
  }
  EXPECT_EQ(textAt(screen(), 1, 3, 2), "x ");
  EXPECT_EQ(textAt(screen(), 1, 4, 28), "Runtime error 101 at report.");
  EXPECT_EQ(cursor(), std::make_pair(1, 5));
}

TEST_F(ConsoleTest, SeveralNumbersOnOneLineFeedTheFollowingReads) {
  setTextColour(14);
  prompt(6, 8, "Xo = ");
  type("0 -12.5  4e1 7\r");
  EXPECT_EQ(readReal(), 0.0);
  EXPECT_EQ(textAt(screen(), 6, 8, 16), "Xo = 0 -12.5  4e");
  EXPECT_EQ(screen().cell(11, 8).attribute, 14);
  EXPECT_EQ(cursor(), std::make_pair(1, 9));
  EXPECT_EQ(readReal(), -12.5);
  EXPECT_EQ(readReal(), 40.0);
  EXPECT_EQ(readInteger(), 7);
  EXPECT_EQ(recordedWaits().size(), 1u);     // one line asked for
  EXPECT_GE(recordedScreens().updates, 14);  // real displays follow the echo
}

TEST_F(ConsoleTest, EmptyLinesNeverEndARead) {
  type("\r   \r\r42\r");
  EXPECT_EQ(readInteger(), 42);
  EXPECT_EQ(recordedWaits().size(), 4u);
  EXPECT_EQ(textAt(screen(), 1, 4, 3), "42 ");
}

TEST_F(ConsoleTest, EditsTheTypedLine) {
  const struct {
    std::string keys;
    int value;
    std::string echo;
  } cases[] = {
      {"12\b3\r", 13, "13  "},
      {"12\x7f\x7f"
       "5\r",
       5, "5   "},  // Delete removes like Backspace
      {"99 8\x1b"
       "4\r",
       4, "4   "},  // Esc clears the whole line
      {"\b\x1b"
       "6\r",
       6, "6   "},  // nothing to remove
      {"\t1\x01\x02"
       "2\r",
       12, "12  "},                                   // other control keys are ignored
      {std::string("\0\x35", 2) + "7\r", 7, "7   "},  // a key without a character, both codes
      {std::string("\0\r", 2) + "8\r", 8, "8   "},    // its scan code may look like Enter
  };
  for (const auto& c : cases) {
    SetUp();
    prompt(1, 5, "N = ");
    type(c.keys);
    EXPECT_EQ(readInteger(), c.value) << c.keys;
    EXPECT_EQ(textAt(screen(), 5, 5, 4), c.echo) << c.keys;
  }
}

TEST_F(ConsoleTest, BackspaceGoesBackAcrossAWrap) {
  prompt(1, 10, std::string(78, '-'));
  type("abc\b\b\b");
  EXPECT_THROW(readReal(), ProgramEnd);
  EXPECT_EQ(textAt(screen(), 79, 10, 2), "  ");
  EXPECT_EQ(screen().cell(1, 11).code, ' ');
  EXPECT_EQ(cursor(), std::make_pair(79, 10));
}

TEST_F(ConsoleTest, ALineHoldsAt126Characters) {
  type(std::string(130, '1') + "\r");
  const double value = readReal();
  EXPECT_EQ(textRow(screen(), 2).substr(0, 47), std::string(46, '1') + " ");
  EXPECT_DOUBLE_EQ(value, 1.111111111111111e125);
}

struct RefusedCase {
  bool integer;
  std::string typed;
};

TEST_F(ConsoleTest, RefusesTextThatIsNoNumberAndAsksAgainAtThePrompt) {
  const RefusedCase cases[] = {
      {false, "abc"},   {false, "0,0,-50"}, {false, "1.2.3"}, {false, "--5"},
      {false, "1e"},    {false, "1e999"},   {false, "."},     {false, "+"},
      {false, "e5"},    {false, "5e+"},     {false, "1.5x"},  {true, "40000"},
      {true, "-32769"}, {true, "1.5"},      {true, "12a"},    {true, "99999999999999999999999"},
      {true, "-"},      {true, "\x82"},
  };
  for (const auto& c : cases) {
    SetUp();
    setBackgroundColour(1);
    setTextColour(14);
    prompt(1, 25, "bottom line");
    prompt(6, 8, "Xo = ");
    type(c.typed + " 5\r7\r");
    const double value = c.integer ? readInteger() : readReal();
    EXPECT_EQ(value, 7.0) << c.typed;  // the rest of the refused line went with it
    ASSERT_EQ(recordedWaits().size(), 2u) << c.typed;
    const Screen& asked = recordedWaits()[1].screen;
    EXPECT_EQ(textAt(asked, 6, 8, 10), "Xo =      ") << c.typed;  // the echo is gone
    EXPECT_EQ(asked.cursorColumn, 11);
    EXPECT_EQ(asked.cursorRow, 8);
    const std::string hint = c.integer ? "Valeur refusée : tapez un entier de -32768 à 32767"
                                       : "Valeur refusée : tapez un nombre, par exemple -12.5";
    EXPECT_EQ(textAt(asked, 1, 25, 79), padded(hint, 79)) << c.typed;
    EXPECT_EQ(asked.cell(1, 25).attribute, 0x1E);
    EXPECT_EQ(textAt(screen(), 1, 25, 12), "bottom line ") << c.typed;  // the hint went away
    EXPECT_EQ(textAt(screen(), 6, 8, 7), "Xo = 7 ");
  }
}

TEST_F(ConsoleTest, AcceptsEveryWrittenFormOfANumber) {
  const struct {
    std::string typed;
    double value;
  } reals[] = {{"5.", 5}, {".5", 0.5},   {"-1.5E+2", -150},   {"+3", 3},        {"2e-3", 0.002},
               {"-0", 0}, {"1e-999", 0}, {"000.1250", 0.125}, {"1E308", 1e308}, {"-.5e1", -5}};
  for (const auto& c : reals) {
    SetUp();
    type(c.typed + "\r");
    EXPECT_EQ(readReal(), c.value) << c.typed;
    EXPECT_EQ(recordedWaits().size(), 1u) << c.typed;
  }
  for (const auto& [typed, value] :
       {std::pair{"-32768", -32768}, {"+32767", 32767}, {"-0", 0}, {"007", 7}}) {
    SetUp();
    type(std::string(typed) + "\r");
    EXPECT_EQ(readInteger(), value) << typed;
  }
}

TEST_F(ConsoleTest, ARefusedValueLeftFromAnEarlierLineKeepsThatLine) {
  prompt(6, 8, "Xo = ");
  type("1 x\r2\r");
  EXPECT_EQ(readReal(), 1.0);
  prompt(6, 9, "Yo = ");
  EXPECT_EQ(readReal(), 2.0);
  EXPECT_EQ(textAt(screen(), 6, 8, 9), "Xo = 1 x ");
  EXPECT_EQ(textAt(screen(), 6, 9, 7), "Yo = 2 ");
  ASSERT_EQ(recordedWaits().size(), 2u);
  EXPECT_EQ(textAt(recordedWaits()[1].screen, 1, 25, 8), "Valeur r");
  EXPECT_EQ(textRow(screen(), 25), std::string(80, ' '));
}

TEST_F(ConsoleTest, ARefusalPutsBackWhatTheEchoCovered) {
  // The form's Enter leaves the cursor on the frame of the next row; typing there and being
  // refused must leave the frame as it was.
  prompt(1, 9, "║ Yo = ");
  prompt(6, 8, "Xo = ");
  type("\rabc\r3\r");
  EXPECT_EQ(readReal(), 3.0);
  EXPECT_EQ(textAt(screen(), 1, 9, 7), "║ Yo = ");
  EXPECT_EQ(textAt(screen(), 6, 8, 7), "Xo = 3 ");
}

TEST_F(ConsoleTest, ResetForgetsTypedTextAndColours) {
  setTextColour(14);
  type("1 2\r");
  EXPECT_EQ(readInteger(), 1);
  resetConsole();
  for (const TextCell& cell : screen().cells) ASSERT_EQ(cell, (TextCell{' ', 0x07}));
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  type("9\r");
  EXPECT_EQ(readInteger(), 9);
}

}  // namespace
