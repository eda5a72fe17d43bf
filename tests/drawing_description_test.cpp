// The drawing in words for the web page: the torsor, the zoom, the points and, for each point I
// described, the numbers of the report's row.
#include "export/drawing_description.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/program_run.h"
#include "torsor/torsor_state.h"

namespace {

std::vector<std::string> matches(const std::string& text, const std::regex& pattern, int group) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[group]);
  }
  return found;
}

// The cells of each row of the description's table of results.
std::vector<std::vector<std::string>> describedRows(const std::string& html) {
  const std::string body = html.substr(html.find("<tbody>"));
  std::vector<std::vector<std::string>> rows;
  for (const std::string& row : matches(body, std::regex("<tr>(.*?)</tr>"), 1)) {
    rows.push_back(matches(row, std::regex("<td>(.*?)</td>"), 1));
  }
  return rows;
}

// The report's row of point i as the description's cells: x, RI z and its norm, MI and its
// norm (the I and Ri cells also show their zero x and y, which the table leaves out).
std::vector<std::string> reportCells(const std::string& report, int i) {
  const std::vector<std::string> lines = matches(report, std::regex("([^\r]*)\r\n"), 1);
  const std::string row =
      cp437ToUtf8(lines.at(static_cast<std::size_t>(8 + i + torsorState.pointCount)));
  const std::vector<std::string> numbers = matches(row, std::regex("-?[0-9]+"), 0);
  if (numbers.size() != 11) return {row};
  return {numbers[2], numbers[5], numbers[6], numbers[7], numbers[8], numbers[9], numbers[10]};
}

struct DescribedRun {
  std::string description;  // of the last drawing
  std::string report;       // KIMVEL0.TXT, empty when none was written
};

// A run of the torsor typed as `torsorKeys` (the form's seven numbers), with or without its
// report, to its end.
DescribedRun describedRun(const std::string& torsorKeys, bool withReport) {
  const auto dir = freshTestDirectory();
  DescribedRun run;
  const std::string keys = std::string("t") + torsorKeys + "N" + (withReport ? "O" : "N") + " NN ";
  runProgramWithKeys(keys, dir, [&](bool) {
    run.description = drawingDescriptionHtml(withReport ? torsorState.reportFileName : "");
  });
  if (withReport) run.report = fileBytes(dir / "KIMVEL0.TXT");
  return run;
}

TEST(DrawingDescription, TellsTheTorsorTheZoomAndTheReportsNumbersAtEveryPoint) {
  const DescribedRun run = describedRun("0\r0\r-50\r40\r30\r2\r10\r", true);
  const std::string& html = run.description;
  for (const char* text :
       {"au zoom 1.00 du torseur KIMVEL0", "en 5 points I de l’axe X",
        "<th class=\"ligne\" scope=\"row\">Point O</th><td>(0,00 ; 0,00 ; −50,00) cm</td>",
        "(0,00 ; 0,00 ; 40,00) N, norme 40,00 N",
        "(0,00 ; 0,00 ; 30,00) N.m, norme 30,00 N.m (le rapport l’arrondit à 30)",
        "5 points sur l’axe X, de x = −20 à x = 20 cm, pas 10 cm", "blanc : moment en O",
        "rouge : moment en I"}) {
    EXPECT_NE(html.find(text), std::string::npos) << text;
  }
  const std::vector<std::vector<std::string>> rows = describedRows(html);
  ASSERT_EQ(rows.size(), 5u);
  for (int i = -2; i <= 2; ++i) {
    EXPECT_EQ(rows[static_cast<std::size_t>(i + 2)], reportCells(run.report, i)) << "point " << i;
  }
  EXPECT_EQ(html.find("<a "), std::string::npos);  // every point is described
}

// A long sweep: its first and last points, each as the report has it, and where the rest are.
TEST(DrawingDescription, ALongSweepGivesItsEndsAndSendsToTheReport) {
  const int n = (describedPointLimit + 1) / 2;  // one point more than the limit
  const std::string torsor = "0\r0\r-50\r-3.5\r0.7\r" + std::to_string(n) + "\r3\r";
  const DescribedRun run = describedRun(torsor, true);
  const std::vector<std::vector<std::string>> rows = describedRows(run.description);
  ASSERT_EQ(rows.size(), 2u * describedEndPoints);
  for (int k = 0; k < describedEndPoints; ++k) {
    EXPECT_EQ(rows[static_cast<std::size_t>(k)], reportCells(run.report, -n + k));
    EXPECT_EQ(rows[static_cast<std::size_t>(describedEndPoints + k)],
              reportCells(run.report, n - describedEndPoints + 1 + k));
  }
  const std::string leftOut = std::to_string(2 * n + 1 - 2 * describedEndPoints);
  EXPECT_NE(run.description.find("derniers des " + std::to_string(2 * n + 1) + " points I ; les " +
                                 leftOut +
                                 " autres sont dans le rapport <a data-file=\"KIMVEL0.TXT\">"
                                 "KIMVEL0.TXT</a>."),
            std::string::npos)
      << run.description;
  const DescribedRun withoutReport = describedRun(torsor, false);
  EXPECT_EQ(describedRows(withoutReport.description), rows);
  EXPECT_NE(withoutReport.description.find(leftOut + " autres ne sont que sur le tracé"),
            std::string::npos);
  EXPECT_EQ(withoutReport.description.find("<a "), std::string::npos);
}

}  // namespace
