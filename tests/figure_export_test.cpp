// Whole runs with the export on: which files each drawing leaves, the CSV table against the
// report, the handout's numbers, and export failures that end nothing.
#include "export/figure_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "export/markup_text.h"
#include "export/point_table.h"
#include "export/point_table_fast.h"
#include "export/point_workbook.h"
#include "platform/number_text.h"
#include "platform/program_end.h"
#include "platform/shortest_decimal.h"
#include "tests/support/program_run.h"
#include "tests/support/workbook_writer.h"
#include "torsor/torsor_state.h"

namespace {

// A key for the title; O = (0, 0, −50), Zs = 40, Zmo = 30, N = 2, step 10; no change, a report.
const std::string firstTorsor = " 0\r0\r-50\r40\r30\r2\r10\rNO";
// After the drawing: a key, no zoom change, no other torsor, a key for the farewell.
const std::string endOfRun = " NN ";

std::set<std::string> fileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.push_back(line);
  }
  return result;
}

// The fields of a CSV line whose fields hold no quote, comma or line end.
std::vector<std::string> csvFields(const std::string& line) {
  EXPECT_EQ(line.find('"'), std::string::npos) << line;
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(line.substr(start, comma - start));
  fields.push_back(line.substr(start));
  return fields;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TEST(FigureExport, EveryDrawingHasItsFiguresAndEveryTorsorOneTableAndOnePage) {
  const auto dir = freshTestDirectory();
  startFigureExport(dir / "lesson", testWorkbookWriter());
  // The first torsor is drawn, then redrawn one step larger; the second (a couple: Zs = 0)
  // is drawn once.
  const std::string zoomOnce = " O+\x1b";
  const std::string secondTorsor = " NO0\r0\r0\r0\r30\r1\r5\rNN";
  const ProgramRun run = runProgramWithKeys(firstTorsor + zoomOnce + secondTorsor + endOfRun, dir,
                                            exportFinishedDrawing);
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_TRUE(figureExportFailures().empty());
  std::set<std::string> expected{"KIMVEL0-zoom1.00.svg", "KIMVEL0-zoom1.00.png",
                                 "KIMVEL0-zoom1.10.svg", "KIMVEL0-zoom1.10.png",
                                 "KIMVEL0.csv",          "KIMVEL0.html",
                                 "KIMVEL1-zoom1.00.svg", "KIMVEL1-zoom1.00.png",
                                 "KIMVEL1.csv",          "KIMVEL1.html"};
  if (testWorkbookWriter() != nullptr) expected.insert({"KIMVEL0.xlsx", "KIMVEL1.xlsx"});
  EXPECT_EQ(fileNames(dir / "lesson"), expected);
  EXPECT_EQ(fileBytes(dir / "lesson" / "KIMVEL0-zoom1.00.png").substr(0, 8), "\x89PNG\r\n\x1a\n");

  // The page holds the last drawing's figure, inline, with its zoom under it, and the
  // invariants of its torsor.
  const std::string figure = fileBytes(dir / "lesson" / "KIMVEL0-zoom1.10.svg");
  const std::string page = fileBytes(dir / "lesson" / "KIMVEL0.html");
  EXPECT_NE(page.find(figure.substr(figure.find("<svg "))), std::string::npos);
  EXPECT_NE(page.find("</svg>\n<figcaption>Vue isométrique au zoom 1,10."), std::string::npos);
  EXPECT_NE(page.find("Ro · Mo = 1200,00 N².m"), std::string::npos);
  EXPECT_NE(page.find("p = Ro · Mo / Ro² = 0,7500 m"), std::string::npos);
  EXPECT_NE(page.find("A = O + (Ro ∧ Mo) / Ro² = (0,00 ; 0,00 ; −50,00) cm"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>−20</td><td>40,00</td><td>40,00</td><td>0,00</td><td>−8,00</td>"
                      "<td>30,00</td><td>31,05</td><td>31</td></tr>"),
            std::string::npos);
  const std::string couplePage = fileBytes(dir / "lesson" / "KIMVEL1.html");
  EXPECT_NE(couplePage.find("le torseur est un couple"), std::string::npos);
  EXPECT_EQ(couplePage.find("Axe central"), std::string::npos);
  EXPECT_EQ(lines(fileBytes(dir / "lesson" / "KIMVEL1.csv")).size(), 1u + 3u);
}

// Every file of a run, by name.
std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : fileNames(dir)) files[name] = fileBytes(dir / name);
  return files;
}

// The binary begins each torsor's table before its first drawing, to be worked out while it is
// drawn; the files are those of a table begun once the drawing is done.
TEST(FigureExport, ATableBegunBeforeTheDrawingGivesTheSameFiles) {
  const std::string keys = firstTorsor + " O+\x1b" + " NO0\r0\r0\r0\r30\r1\r5\rNN" + endOfRun;
  std::map<std::string, std::string> files[2];
  for (const bool begunBefore : {false, true}) {
    const auto dir = freshTestDirectory() / (begunBefore ? "before" : "after");
    startFigureExport(dir / "lesson", testWorkbookWriter());
    const ProgramRun run = runProgramWithKeys(keys, dir, exportFinishedDrawing,
                                              begunBefore ? exportStartingDrawing : nullptr);
    ASSERT_EQ(run.status, 0) << run.message;
    endFigureExport();
    EXPECT_TRUE(figureExportFailures().empty());
    files[begunBefore] = filesIn(dir / "lesson");
  }
  // The workbooks hold the time they were made: their names alone are compared.
  for (auto& torsorFiles : files) {
    for (auto& [name, bytes] : torsorFiles) {
      if (name.ends_with(".xlsx")) bytes.clear();
    }
  }
  EXPECT_TRUE(files[false] == files[true]);
  EXPECT_EQ(files[true].size(), testWorkbookWriter() != nullptr ? 12u : 10u);
}

// A run that ends while a torsor is being drawn leaves none of the table begun for it: its
// threads are waited for and its partial CSV removed.
TEST(FigureExport, ARunEndedDuringTheDrawingLeavesNoTable) {
  const auto dir = freshTestDirectory();
  startFigureExport(dir / "lesson", testWorkbookWriter());
  const auto beginThenEnd = [](bool firstOfTorsor) {
    exportStartingDrawing(firstOfTorsor);
    endProgram(3, "the run ends during the drawing", false);
  };
  const ProgramRun run = runProgramWithKeys(" 0\r0\r-50\r40\r30\r3000\r1\rNO", dir,
                                            exportFinishedDrawing, beginThenEnd);
  EXPECT_EQ(run.status, 3);
  endFigureExport();
  EXPECT_TRUE(fileNames(dir / "lesson").empty());
  EXPECT_TRUE(figureExportFailures().empty());
}

TEST(FigureExport, TheTableHoldsEveryPointInFullAndTheReportsRoundedNorms) {
  const auto dir = freshTestDirectory();
  startFigureExport(dir, testWorkbookWriter());
  const ProgramRun run = runProgramWithKeys(firstTorsor + endOfRun, dir, exportFinishedDrawing);
  ASSERT_EQ(run.status, 0) << run.message;

  const std::vector<std::string> csv = lines(fileBytes(dir / "KIMVEL0.csv"));
  const std::vector<std::string> report = lines(fileBytes(dir / "KIMVEL0.TXT"));
  ASSERT_EQ(csv.size(), 1u + 5u);
  EXPECT_EQ(csvFields(csv[0]).size(), 7u);
  for (int i = -2; i <= 2; ++i) {
    const std::vector<std::string> row = csvFields(csv[static_cast<std::size_t>(i + 3)]);
    SCOPED_TRACE(csv[static_cast<std::size_t>(i + 3)]);
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], std::to_string(i));
    EXPECT_EQ(std::stod(row[1]), 10.0 * i);
    // MI = (0, 4i, 30) N.m and its norm, unrounded.
    EXPECT_EQ(std::stod(row[2]), 0.0);
    EXPECT_NEAR(std::stod(row[3]), 4.0 * i, 1e-12);
    EXPECT_EQ(std::stod(row[4]), 30.0);
    EXPECT_NEAR(std::stod(row[5]), std::sqrt(16.0 * i * i + 900), 1e-12);
    // The last field of the report's row is its rounded norm.
    const std::string reportRow = report[static_cast<std::size_t>(i + 10)];
    EXPECT_EQ(row[6], trimmed(reportRow.substr(reportRow.size() - 5)));
  }
}

// The table as each number written on its own would make it: the reference of the writer,
// which formats the rows straight into its buffer.
std::string tableOneNumberAtATime() {
  std::string table =
      "indice,x (cm),MI x (N.m),MI y (N.m),MI z (N.m),norme MI (N.m),norme MI arrondie (N.m)\r\n";
  for (int i = -torsorState.pointCount; i <= torsorState.pointCount; ++i) {
    const ExportPoint p = sweptPoint(i);
    table += std::to_string(p.index);
    for (const double v : {p.x, p.moment.x, p.moment.y, p.moment.z, p.norm})
      table += "," + shortestDecimal(v);
    const double r = p.roundedNorm;
    table += "," +
             (r >= 0 && r < 1e18 ? std::to_string(static_cast<long long>(r)) : fixedText(r, 1, 0)) +
             "\r\n";
  }
  return table;
}

bool sameBits(const ExportPoint& a, const ExportPoint& b) {
  const auto bits = [](const ExportPoint& p) {
    return std::vector<std::uint64_t>{bitsOf(p.x),        bitsOf(p.moment.x),
                                      bitsOf(p.moment.y), bitsOf(p.moment.z),
                                      bitsOf(p.norm),     bitsOf(p.roundedNorm)};
  };
  return a.index == b.index && bits(a) == bits(b);
}

// The table made a chunk at a time on threads against the plain one: the same points, bit for
// bit, and the same bytes, with chunks of one row, of a few rows and of the usual size, made on
// the caller's thread and on three others.
void expectTheSameTableInChunks(const std::string& plainCsv) {
  const std::vector<ExportPoint> plain = sweptPoints();
  for (const std::size_t rows : {std::size_t{1}, std::size_t{7}, csvRowsPerChunk}) {
    for (const std::size_t threads : {0, 3}) {
      SCOPED_TRACE(testing::Message() << rows << " rows a chunk, " << threads << " threads");
      std::string csv;
      const PointTable table = sweptPointsWithCsv(
          torsorState, [&](std::string_view bytes) { csv += bytes; }, rows, threads);
      EXPECT_TRUE(csv == plainCsv);
      ASSERT_EQ(table.points().size(), plain.size());
      for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_TRUE(sameBits(table.points()[i], plain[i])) << "point " << plain[i].index;
    }
  }
}

// Plain torsors, huge ones whose rounded norms have hundreds of digits, overflowing ones, tables
// longer than one write of the buffer, points all at O (a step of 0) and none (N < 0); the same
// tables made in chunks.
TEST(FigureExport, TheTableIsTheNumbersEachWrittenOnItsOwn) {
  // clang-format off
  const struct { double zs, zmo; int count, step; } cases[] = {
      {40, 30, 2, 10}, {40, 30, 3000, 1}, {-3.5, 0.1, 700, 7}, {1e300, 30, 40, 11},
      {1.7e308, -1.7e308, 5, 32767}, {0, 0, 1, 1}, {1e-300, 2.5e-7, 1200, 3},
      {40, 30, 50, 0}, {40, 30, -3, 10},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Zs " << c.zs << ", Zmo " << c.zmo << ", N " << c.count);
    torsorState.origin = {1, -2, -50};
    torsorState.resultant = {0.5, 0, c.zs};
    torsorState.momentO = {0, 0, c.zmo};
    torsorState.pointCount = static_cast<std::int16_t>(c.count);
    torsorState.step = static_cast<std::int16_t>(c.step);
    std::ostringstream out;
    writePointTableCsv(out, sweptPoints());
    EXPECT_TRUE(out.str() == tableOneNumberAtATime());
    expectTheSameTableInChunks(out.str());
  }
}

// The handout's values as computed, in French typography, and every sentence true of the torsor:
// O off the X axis, a couple (Zs = 0), a glisseur (Zmo = 0), one point (N = 0), a negative step.
TEST(FigureExport, TheHandoutSaysWhatEachTorsorIs) {
  // clang-format off
  const struct { const char* keys; std::vector<std::string> said, unsaid; } cases[] = {
      {" 10\r20\r0\r-25\r12.5\r3\r7\rNN",
       {"Point O</th><td>(10,00 ; 20,00 ; 0,00) cm",
        "norme 12,50 N.m (le rapport l’arrondit à 13)",
        "7 points sur l’axe X, de x = −21 à x = 21 cm, pas 7 cm",
        "<tr><td>−21</td><td>−25,00</td><td>25,00</td><td>−5,00</td><td>7,75</td><td>12,50</td>"
        "<td>15,53</td><td>16</td></tr>",
        "Ro · Mo = −312,50 N².m", "de norme 12,50 N.m."},
       {"de chaque côté de O", "glisseur", "couple"}},
      {" 0\r0\r0\r0\r30\r1\r5\rNN",
       {"3 points sur l’axe X, de x = −5 à x = 5 cm", "le torseur est un couple",
        "vaut Mo = (0,00 ; 0,00 ; 30,00) N.m en tout point"},
       {"Axe central", "glisseur"}},
      {" 0\r0\r-50\r40\r0\r2\r10\rNN",
       {"le torseur est un glisseur", "Ro · Mo = 0,00 N².m",
        "<tr><td>−20</td><td>40,00</td><td>40,00</td><td>0,00</td><td>−8,00</td><td>0,00</td>"
        "<td>8,00</td><td>8</td></tr>"},
       {"couple", "−0,00"}},
      {" 0\r0\r-50\r40\r30\r0\r10\rNN",
       {"Points I</th><td>un seul, I = (0 ; 0 ; 0) cm, l’origine du repère"}, {"points sur"}},
      {" 0\r0\r-50\r40\r30\r2\r-10\rNN",
       {"5 points sur l’axe X, de x = 20 à x = −20 cm, pas −10 cm",
        "<tr><td>20</td><td>40,00</td>"},
       {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto dir = freshTestDirectory();
    startFigureExport(dir, nullptr);
    const ProgramRun run =
        runProgramWithKeys(std::string(c.keys) + endOfRun, dir, exportFinishedDrawing);
    ASSERT_EQ(run.status, 0) << run.message;
    const std::string page = fileBytes(dir / "KIMVEL0.html");
    for (const std::string& text : c.said) EXPECT_NE(page.find(text), std::string::npos) << text;
    for (const std::string& text : c.unsaid) EXPECT_EQ(page.find(text), std::string::npos) << text;
  }
}

// A directory that cannot be made is named once, with its reason, rather than each of its files
// as missing.
TEST(FigureExport, ADirectoryThatCannotBeMadeEndsNothingAndLeavesTheReportAlone) {
  const auto dir = freshTestDirectory();
  { std::ofstream(dir / "taken") << "a file, not a directory"; }
  startFigureExport(dir / "taken" / "figures", testWorkbookWriter());
  const ProgramRun run = runProgramWithKeys(firstTorsor + endOfRun, dir, exportFinishedDrawing);
  EXPECT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(fileBytes(dir / "KIMVEL0.TXT"),
            fileBytes(std::filesystem::path(ROTEVAL_SOURCE_DIR) / "tests/golden/KIMVEL0.TXT"));
  EXPECT_EQ(figureExportFailures(),
            std::vector<std::string>{"roteval: export: cannot create " +
                                     (dir / "taken" / "figures").string() + ": Not a directory"});
  EXPECT_EQ(fileNames(dir), (std::set<std::string>{"KIMVEL0.TXT", "taken"}));
}

TEST(FigureExport, ARunWithoutTheExportWritesOnlyItsReport) {
  const auto dir = freshTestDirectory();
  const ProgramRun run = runProgramWithKeys(firstTorsor + endOfRun, dir);
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(fileNames(dir), (std::set<std::string>{"KIMVEL0.TXT"}));
}

// --export goes with every display and leaves the choice of the display alone.
TEST(ExportOption, TakesADirectoryWithAnyDisplayAndRefusesNoneOrTwo) {
  const auto window = parseCommandLine({"--display=window", "--export", "lesson"});
  ASSERT_TRUE(window.commandLine) << window.error;
  EXPECT_EQ(window.commandLine->display, DisplayChoice::window);
  EXPECT_EQ(window.commandLine->exportDirectory, "lesson");
  const auto scripted = parseCommandLine({"--export=out/lesson", "--keys", "k"});
  ASSERT_TRUE(scripted.commandLine) << scripted.error;
  EXPECT_EQ(scripted.commandLine->display, DisplayChoice::headless);
  EXPECT_EQ(scripted.commandLine->exportDirectory, "out/lesson");
  EXPECT_EQ(parseCommandLine({"--export"}).error, "option '--export' needs a value");
  EXPECT_EQ(parseCommandLine({"--export=a", "--export=b"}).error, "option '--export' given twice");
}

}  // namespace
