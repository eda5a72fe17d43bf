// The graphics start-up with its refusals, and the title screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run.h"
#include "displays/display_headless.h"
#include "draw/graphics_start.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "platform/screen.h"
#include "platform/stroke_font.h"
#include "tests/support/program_run.h"
#include "torsor/torsor_state.h"

namespace {

struct TitleText {
  int x, y, font, size;
  const char* text;
};

// Screen positions: the viewport's corner (20, 20) added to maxX div 8 etc.
const TitleText titleTexts[] = {
    {99, 88, 10, 4, "    R O T E V A L"},
    {51, 179, 3, 4, "TORSEUR SUR SON AXE CENTRAL OZ"},
    {51, 259, 3, 4, "évalué en plusieurs points sur ± OX"},
    {74, 404, 6, 1, nullptr},  // the credit line
};

constexpr int panelRight = 614;
constexpr int panelBottom = 454;

void expectBar(const Primitive& bar, int colour, int x1, int y1, int x2, int y2) {
  EXPECT_EQ(bar.kind, Primitive::Kind::bar);
  EXPECT_EQ(bar.colour, colour);
  EXPECT_EQ(bar.x1, x1);
  EXPECT_EQ(bar.y1, y1);
  EXPECT_EQ(bar.x2, x2);
  EXPECT_EQ(bar.y2, y2);
  EXPECT_TRUE(bar.clip);
  EXPECT_EQ(bar.clipLeft, 20);
  EXPECT_EQ(bar.clipTop, 20);
  EXPECT_EQ(bar.clipRight, 619);
  EXPECT_EQ(bar.clipBottom, 459);
}

TEST(TitleScreen, ShowsThePanelAndItsTextsUntilAKey) {
  startMachineWithKeys("k");
  torsorState.reportNumber = 4;
  torsorState.zoomFactor = 3.0;
  showTitleScreen();
  ASSERT_EQ(recordedWaits().size(), 1u);
  const RecordedScreen& title = recordedWaits()[0];
  ASSERT_EQ(title.screen.mode, ScreenMode::graphics);
  const std::vector<Primitive>& drawn = title.primitives;
  ASSERT_EQ(drawn.size(), 6u);
  expectBar(drawn[0], 4, 25, 25, 619, 459);
  expectBar(drawn[1], 7, 30, 30, panelRight, panelBottom);
  for (std::size_t i = 0; i < 4; ++i) {
    const TitleText& expected = titleTexts[i];
    const Primitive& text = drawn[2 + i];
    SCOPED_TRACE(testing::Message() << "text " << i + 1);
    EXPECT_EQ(text.kind, Primitive::Kind::text);
    EXPECT_EQ(text.colour, 5);
    EXPECT_EQ(text.x1, expected.x);
    EXPECT_EQ(text.y1, expected.y);
    EXPECT_EQ(text.font, expected.font);
    EXPECT_EQ(text.size, expected.size);
    if (expected.text != nullptr) {
      EXPECT_EQ(text.text, utf8ToCp437(expected.text));
    }
    const StrokeFont& font = *strokeFontByNumber(text.font);
    EXPECT_LE(text.x1 + strokeTextWidth(font, text.size, text.text), panelRight);
    EXPECT_LE(text.y1 + strokeTextHeight(font, text.size), panelBottom);
  }
  // A red band 5 pixels wide round the grey panel, black outside the viewport.
  const Screen& shown = title.screen;
  EXPECT_EQ(shown.pixel(25, 25), 4);
  EXPECT_EQ(shown.pixel(29, 200), 4);
  EXPECT_EQ(shown.pixel(619, 459), 4);
  EXPECT_EQ(shown.pixel(30, 30), 7);
  EXPECT_EQ(shown.pixel(614, 454), 7);
  EXPECT_EQ(shown.pixel(24, 24), 0);
  EXPECT_EQ(shown.pixel(620, 460), 0);
  // The key closes graphics and leaves the start values for the first torsor.
  EXPECT_EQ(screen().mode, ScreenMode::text);
  EXPECT_EQ(torsorState.reportNumber, 0);
  EXPECT_EQ(torsorState.zoomFactor, 1.0);
}

// The run's end with its status and line, caught where the program's main would catch it.
ProgramEnd failedStart() {
  try {
    startGraphics();
  } catch (const ProgramEnd& end) {
    return end;
  }
  ADD_FAILURE() << "graphics started";
  return ProgramEnd{0, {}};
}

bool textScreenShows(const std::string& line) {
  if (screen().mode != ScreenMode::text) return false;
  for (int row = 1; row <= textRows; ++row) {
    if (textRow(screen(), row).find(line) != std::string::npos) return true;
  }
  return false;
}

struct Refusal {
  const void* item;
  const char* name;
};

const Refusal refusals[] = {
    {&egaVgaDriver, "EGA/VGA"},
    {&sansSerifFont, "Sans"},
    {&simplexFont, "Simp"},
    {&boldFont, "Bold"},
};

TEST(GraphicsStart, ARefusedDriverOrFontEndsTheRunWithItsName) {
  for (const Refusal& refused : refusals) {
    SCOPED_TRACE(refused.name);
    startMachineWithKeys("");
    refuseNextRegistration(refused.item);
    const ProgramEnd end = failedStart();
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message.rfind(std::string(refused.name) + ": ", 0), 0u) << end.message;
    EXPECT_GT(end.message.size(), std::string(refused.name).size() + 2);
    EXPECT_EQ(end.message.find('\n'), std::string::npos);
    // The code is asked once: a second graphresult() would give the no-error message.
    EXPECT_NE(end.message, std::string(refused.name) + ": " + grapherrormsg(grOk));
    EXPECT_TRUE(textScreenShows(end.message));
  }
}

TEST(GraphicsStart, StopsAtTheFirstRefusal) {
  startMachineWithKeys("");
  refuseNextRegistration(&simplexFont);
  refuseNextRegistration(&boldFont);
  EXPECT_EQ(failedStart().message.rfind("Simp: ", 0), 0u);
  // The bold font was not attempted: its refusal is still armed for the next start.
  EXPECT_EQ(failedStart().message.rfind("Bold: ", 0), 0u);
  startGraphics();
  EXPECT_EQ(screen().mode, ScreenMode::graphics);
}

TEST(GraphicsStart, NoAdapterEndsTheRunWithTheDetectionMessage) {
  startMachineWithKeys("");
  refuseNextAdapterDetection();
  const ProgramEnd end = failedStart();
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.message, "EGA/VGA: " + grapherrormsg(grNotDetected));
  EXPECT_TRUE(textScreenShows(end.message));
}

TEST(GraphicsStart, AgainLeavesTheSameSettingsAndAClearScreen) {
  startMachineWithKeys("");
  for (int start = 0; start < 2; ++start) {
    startGraphics();
    setcolor(5);
    outtextxy(10, 10, "x");
    const Primitive& text = drawnPrimitives().back();
    EXPECT_EQ(text.font, 6);
    EXPECT_EQ(text.size, 1);
    EXPECT_EQ(text.clipRight, 639);
    EXPECT_EQ(drawnPrimitives().size(), 1u);
    closegraph();
  }
}

TEST(GraphicsStart, ARefusalDuringADrawingKeepsTheReportAsWritten) {
  const std::string keys = std::string("t") + "0\r0\r-50\r40\r30\r2\r10\r" + "N" + "O";
  HeadlessDisplay display(KeyStream::fromBytes(keys), std::nullopt);
  // Armed as the yes to the report is handed out: the drawing's graphics start is refused.
  display.watchKeyWaits([&](std::size_t keysGiven) {
    if (keysGiven == keys.size() - 1) refuseNextRegistration(&sansSerifFont);
  });
  const auto dir = freshTestDirectory();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const RunOutcome outcome = runOnDisplay(display);
  std::filesystem::current_path(previous);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.message.rfind("Sans: ", 0), 0u) << outcome.message;
  // The header and the head of the table, lines 1 to 8, and no bottom border.
  const std::string complete = fileBytes(ROTEVAL_SOURCE_DIR "/tests/golden/KIMVEL0.TXT");
  std::size_t headEnd = 0;
  for (int line = 0; line < 8; ++line) headEnd = complete.find("\r\n", headEnd) + 2;
  EXPECT_EQ(fileBytes(dir / "KIMVEL0.TXT"), complete.substr(0, headEnd));
}

}  // namespace
