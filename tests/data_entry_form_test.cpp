// The data-entry form: the typed values, the norms, the modify loop, the report question and
// the zero torsor (its whole screens are goldens: screen_golden_test).
#include "console/data_entry_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/dialogs.h"
#include "platform/cp437.h"
#include "platform/program_end.h"
#include "platform/screen.h"
#include "report/report.h"
#include "tests/support/program_run.h"
#include "torsor/torsor_state.h"

namespace {

constexpr int yellowOnBlue = 0x1E;
constexpr int greyOnBlue = 0x17;

// O = (0, 0, -50), Zs 40, Zmo 30, 10 points 10 cm apart; then the two answers.
const std::string typicalTorsor = "0\r0\r-50\r40\r30\r10\r10\r";

struct PlacedText {
  int column;
  int row;
  std::string text;
};

// The text at its place, every character of it yellow on blue (a blank shows only its blue).
void expectYellowText(const Screen& shown, const PlacedText& placed) {
  const int length = static_cast<int>(utf8ToCp437(placed.text).size());
  EXPECT_EQ(textAt(shown, placed.column, placed.row, length), placed.text)
      << "at " << placed.column << "," << placed.row;
  for (int column = placed.column; column < placed.column + length; ++column) {
    const TextCell& cell = shown.cell(column, placed.row);
    EXPECT_EQ(cell.code == ' ' ? cell.attribute >> 4 : cell.attribute,
              cell.code == ' ' ? yellowOnBlue >> 4 : yellowOnBlue)
        << "at " << column << "," << placed.row;
  }
}

// The last screen shown while waiting with `text` at (column, row).
const Screen* lastWaitShowing(int column, int row, const std::string& text) {
  const auto& waits = recordedWaits();
  const int length = static_cast<int>(utf8ToCp437(text).size());
  for (auto wait = waits.rbegin(); wait != waits.rend(); ++wait) {
    if (textAt(wait->screen, column, row, length) == text) return &wait->screen;
  }
  return nullptr;
}

bool runFormWithKeys(const std::string& keys) {
  startMachineWithKeys(keys);
  return runDataEntryForm();
}

TEST(DataEntryForm, FillsTheTorsorAndTheSweepSettings) {
  ASSERT_TRUE(runFormWithKeys("1.5\r-2\r-50\r40\r30\r-3\r0\rNN"));
  EXPECT_DOUBLE_EQ(torsorState.origin.x, 1.5);
  EXPECT_DOUBLE_EQ(torsorState.origin.y, -2);
  EXPECT_DOUBLE_EQ(torsorState.origin.z, -50);
  EXPECT_DOUBLE_EQ(torsorState.resultant.z, 40);
  EXPECT_DOUBLE_EQ(torsorState.resultantNorm, 40);
  EXPECT_DOUBLE_EQ(torsorState.momentO.z, 30);
  EXPECT_DOUBLE_EQ(torsorState.momentONorm, 30);
  EXPECT_EQ(torsorState.pointCount, -3);
  EXPECT_EQ(torsorState.step, 0);
  EXPECT_EQ(torsorState.forceUnit, "Newton");
  EXPECT_EQ(torsorState.reportFileName, "KIMVEL0.TXT");
  EXPECT_FALSE(torsorState.reportEnabled);
  EXPECT_EQ(torsorState.answer, 'N');
}

TEST(DataEntryForm, ShowsTheResultantNormUnroundedAndTheMomentNormRounded) {
  ASSERT_TRUE(runFormWithKeys("0\r0\r-50\r2.5\r-0.5\r10\r10\rNN"));
  expectYellowText(screen(), {45, 13, "Norme de Ro =  2.50 Newton"});
  expectYellowText(screen(), {6, 18, "Norme de Mo  1.00 Newton.m"});
  expectYellowText(screen(), {42, 17, "Pas des points sur X  (1) ? "});
}

TEST(DataEntryForm, TakesSeveralNumbersFromOneLineWithoutWaiting) {
  ASSERT_TRUE(runFormWithKeys("0 0 -50\r40\r30\r10\r10\rNN"));
  EXPECT_DOUBLE_EQ(torsorState.origin.x, 0);
  EXPECT_DOUBLE_EQ(torsorState.origin.y, 0);
  EXPECT_DOUBLE_EQ(torsorState.origin.z, -50);
  expectYellowText(screen(), {6, 9, "Yo = "});
  expectYellowText(screen(), {15, 9, " cm"});
  expectYellowText(screen(), {6, 10, "Zo = "});
  for (const auto& wait : recordedWaits()) {
    if (textAt(wait.screen, 6, 9, 5) == "Yo = ") {
      EXPECT_EQ(textAt(wait.screen, 6, 10, 5), "Zo = ");
    }
  }
}

TEST(DataEntryForm, TheUnitOverwritesColumnFifteen) {
  ASSERT_TRUE(runFormWithKeys("-12.5\r0\r-50\r40\r30\r10\r10\rNN"));
  EXPECT_DOUBLE_EQ(torsorState.origin.x, -12.5);
  expectYellowText(screen(), {6, 8, "Xo = -12. cm"});
}

TEST(DataEntryForm, ModifyStartsOverAndAsksEveryValueAgain) {
  startMachineWithKeys("1\r2\r3\r4\r5\r6\r7\rO" + typicalTorsor + "NN");
  torsorState.reportNumber = 3;
  ASSERT_TRUE(runDataEntryForm());

  // The first wait after the yes shows a fresh form waiting for Xo.
  const auto& waits = recordedWaits();
  const Screen* fresh = nullptr;
  for (std::size_t n = 1; n < waits.size() && fresh == nullptr; ++n) {
    if (textAt(waits[n - 1].screen, 6, 21, 26) == "│  Modifier les données  │") {
      fresh = &waits[n].screen;
    }
  }
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(textAt(*fresh, 6, 8, 74), "Xo = " + std::string(69, ' '));
  for (int row = 9; row <= 23; ++row) {
    EXPECT_EQ(textAt(*fresh, 2, row, 78), std::string(78, ' ')) << row;
  }

  EXPECT_DOUBLE_EQ(torsorState.origin.x, 0);
  EXPECT_DOUBLE_EQ(torsorState.origin.y, 0);
  EXPECT_DOUBLE_EQ(torsorState.origin.z, -50);
  EXPECT_DOUBLE_EQ(torsorState.resultant.z, 40);
  EXPECT_DOUBLE_EQ(torsorState.momentO.z, 30);
  EXPECT_EQ(torsorState.pointCount, 10);
  EXPECT_EQ(torsorState.step, 10);
  EXPECT_EQ(torsorState.reportNumber, 3);
  EXPECT_EQ(torsorState.reportFileName, "KIMVEL3.TXT");
}

struct ReportLineCase {
  int reportNumber;
  std::string nameLine;
};

class ReportBox : public ::testing::TestWithParam<ReportLineCase> {};

TEST_P(ReportBox, NameLineKeepsTheBoxWidthWhileItCan) {
  startMachineWithKeys(typicalTorsor + "NN");
  torsorState.reportNumber = GetParam().reportNumber;
  ASSERT_TRUE(runDataEntryForm());
  const Screen* box = lastWaitShowing(6, 21, "│ Ecrire les résultats dans │");
  ASSERT_NE(box, nullptr);
  expectYellowText(*box, {6, 22, GetParam().nameLine});
  expectYellowText(*box, {6, 23, "└───────────────────────────┘"});
}

INSTANTIATE_TEST_SUITE_P(Numbers, ReportBox,
                         ::testing::Values(ReportLineCase{0, "│ KIMVEL0.TXT   <Oui/Non> ? │"},
                                           ReportLineCase{12, "│ KIMVEL12.TXT  <Oui/Non> ? │"},
                                           ReportLineCase{100, "│ KIMVEL100.TXT <Oui/Non> ? │"},
                                           ReportLineCase{1000, "│ KIMVEL1000.TXT<Oui/Non> ? │"}));

TEST(DataEntryForm, ZeroTorsorShowsTheMessageConsumesAKeyAndLeavesABlackScreen) {
  // 'O' ends the message; had it been left, the next question would take it.
  EXPECT_FALSE(runFormWithKeys("0\r0\r-50\r0\r0.4\rON"));
  const Screen* message = lastWaitShowing(18, 13, "TORSEUR NUL !!! ==> FIN DE ROTEVAL");
  ASSERT_NE(message, nullptr);
  for (int column = 18; column < 18 + 34; ++column) {
    EXPECT_EQ(message->cell(column, 13).attribute, greyOnBlue);
  }
  EXPECT_EQ(textAt(*message, 1, 1, 1), "╔");
  EXPECT_EQ(textAt(*message, 6, 8, 5), "     ");
  EXPECT_EQ(torsorState.pointCount, 0);

  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(textRow(screen(), row), std::string(80, ' '));
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(screen().cell(column, row).attribute >> 4, 0) << column << "," << row;
    }
  }
  EXPECT_EQ(askYesNo(), 'N');
}

TEST(DataEntryForm, HalfANewtonMetreIsNotAZeroTorsor) {
  ASSERT_TRUE(runFormWithKeys("0\r0\r-50\r0\r0.5\r10\r10\rNN"));
  EXPECT_DOUBLE_EQ(torsorState.momentONorm, 1);
}

struct ReportRun {
  std::filesystem::path dir;
  bool accepted;
  bool reportEnabled;
};

// Runs the form in a fresh directory, then closes any report it opened.
ReportRun runFormInFreshDirectory(const std::string& keys) {
  ReportRun run{freshTestDirectory(), false, false};
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(run.dir);
  startMachineWithKeys(keys);
  run.accepted = runDataEntryForm();
  run.reportEnabled = torsorState.reportEnabled;
  releaseReport();
  std::filesystem::current_path(previous);
  return run;
}

TEST(DataEntryForm, NoToTheReportCreatesNoFile) {
  const ReportRun run = runFormInFreshDirectory(typicalTorsor + "NN");
  EXPECT_TRUE(run.accepted);
  EXPECT_FALSE(run.reportEnabled);
  EXPECT_TRUE(std::filesystem::is_empty(run.dir));
}

TEST(DataEntryForm, YesToTheReportCreatesTheFileWithItsHeader) {
  const ReportRun run = runFormInFreshDirectory(typicalTorsor + "no");
  EXPECT_TRUE(run.accepted);
  EXPECT_TRUE(run.reportEnabled);
  const std::string bytes = fileBytes(run.dir / "KIMVEL0.TXT");
  const std::string firstLine = std::string(22, ' ') + "- KIMVEL0.TXT -\r\n";
  EXPECT_EQ(bytes.substr(0, firstLine.size()), firstLine);
  EXPECT_NE(bytes.find("     NOMBRE DE POINTS I : 10  -  PAS : 10\r\n"), std::string::npos);
}

}  // namespace
