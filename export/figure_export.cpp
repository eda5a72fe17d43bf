// The export's state and its files: where they go, what failed.
#include "export/figure_export.h"

#include <functional>
#include <sstream>

#include "export/export_file.h"
#include "export/figure_png.h"
#include "export/figure_svg.h"
#include "export/lesson_page.h"
#include "export/point_table.h"
#include "export/point_workbook.h"
#include "export/torsor_invariants.h"
#include "platform/graphics.h"
#include "platform/line_text.h"
#include "platform/number_text.h"
#include "platform/screen.h"
#include "torsor/torsor_state.h"

namespace {

struct FigureExport {
  std::filesystem::path directory;
  PointWorkbookWriter writeWorkbook = nullptr;
  std::string directoryFailure;  // why the directory could not be made, else empty
  std::vector<std::string> failures;
  // The torsor being drawn, worked out at its first drawing for all of its files.
  std::vector<ExportPoint> points;
  TorsorInvariants invariants;
};

FigureExport figureExport;

void noteFailure(const std::filesystem::path& path, const std::string& reason) {
  if (reason.empty()) return;
  figureExport.failures.push_back("roteval: export: cannot write " + escapedForLine(path.string()) +
                                  ": " + reason);
}

// Streams `write`'s text into the file at `path`.
void writeTextFile(const std::filesystem::path& path,
                   const std::function<void(std::ostream&)>& write) {
  ExportFile file(path);
  write(file.out());
  noteFailure(path, file.finish());
}

// The table and the invariants of the torsor now in torsorState, and the files made of them
// alone: the CSV and the workbook.
void exportTorsorTables(const std::string& name) {
  const TorsorState& t = torsorState;
  figureExport.points = sweptPoints();
  figureExport.invariants = torsorInvariants(t.origin, t.resultant, t.momentO);
  const std::filesystem::path& dir = figureExport.directory;
  writeTextFile(dir / (name + ".csv"),
                [](std::ostream& out) { writePointTableCsv(out, figureExport.points); });
  if (figureExport.writeWorkbook != nullptr) {
    const std::filesystem::path workbook = dir / (name + ".xlsx");
    noteFailure(workbook, figureExport.writeWorkbook(
                              workbook, {t, figureExport.invariants, figureExport.points}));
  }
}

}  // namespace

void startFigureExport(const std::filesystem::path& directory, PointWorkbookWriter writeWorkbook) {
  figureExport = FigureExport{};
  figureExport.directory = directory;
  figureExport.writeWorkbook = writeWorkbook;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) figureExport.directoryFailure = error.message();
}

void exportFinishedDrawing(bool firstOfTorsor) {
  // Its files would only say that the directory is missing: the real reason is said once.
  if (!figureExport.directoryFailure.empty()) {
    if (figureExport.failures.empty()) {
      figureExport.failures.push_back("roteval: export: cannot create " +
                                      escapedForLine(figureExport.directory.string()) + ": " +
                                      figureExport.directoryFailure);
    }
    return;
  }
  const std::string name = torsorFileStem(torsorState.reportNumber);
  const std::string zoom = fixedText(torsorState.zoomFactor, 1, 2);
  const std::string title = "ROTEVAL — " + name + ", zoom " + zoom;
  const std::filesystem::path& dir = figureExport.directory;
  // The figure is written once and goes both into its file and into the page.
  std::ostringstream svg;
  writeFigureSvg(svg, drawnPrimitives(), title);
  const std::string figure = svg.str();
  writeTextFile(dir / (name + "-zoom" + zoom + ".svg"), [&](std::ostream& out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << figure;
  });
  const std::filesystem::path png = dir / (name + "-zoom" + zoom + ".png");
  noteFailure(png, writeFramebufferPng(png, screen()));
  if (firstOfTorsor) exportTorsorTables(name);
  // The page follows the last zoom the torsor was drawn at: it is written again each time.
  writeTextFile(dir / (name + ".html"), [&](std::ostream& out) {
    writeLessonPage(out, figure, figureExport.points, figureExport.invariants);
  });
}

const std::vector<std::string>& figureExportFailures() { return figureExport.failures; }
