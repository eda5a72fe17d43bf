// The export's state and its files: where they go, what failed.
#include "export/figure_export.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>

#include "export/export_file.h"
#include "export/figure_png.h"
#include "export/figure_svg.h"
#include "export/lesson_page.h"
#include "export/point_table_fast.h"
#include "export/point_workbook.h"
#include "export/torsor_invariants.h"
#include "platform/file_replacement.h"
#include "platform/graphics.h"
#include "platform/line_text.h"
#include "platform/number_text.h"
#include "platform/screen.h"
#include "platform/work_threads.h"
#include "torsor/torsor_state.h"

namespace {

// The table of the torsor now in torsorState, worked out and written as its CSV on threads of
// their own while the torsor is drawn and its figures written, from a copy of the torsor: the
// drawing changes the state's point, never the torsor.
class TorsorTableWork {
 public:
  explicit TorsorTableWork(std::filesystem::path csv)
      : torsor_(torsorState), csvPath_(std::move(csv)), csv_(csvPath_), task_([this] {
          table_ =
              sweptPointsWithCsv(torsor_, [this](std::string_view bytes) { csv_.write(bytes); });
        }) {}

  const std::filesystem::path& csvPath() const { return csvPath_; }
  // The table, once the CSV is whole; `csvFailure` says why the CSV could not be written, else
  // is emptied.
  PointTable finish(std::string& csvFailure) {
    task_.finish();
    csvFailure = csv_.commit();
    return std::move(table_);
  }

 private:
  const TorsorState torsor_;
  std::filesystem::path csvPath_;
  FileReplacement csv_;
  PointTable table_;
  BackgroundTask task_;  // last: started once the rest is made, ended before it goes
};

struct FigureExport {
  std::filesystem::path directory;
  PointWorkbookWriter writeWorkbook = nullptr;
  std::string directoryFailure;  // why the directory could not be made, else empty
  std::vector<std::string> failures;
  // The table of the torsor being drawn, begun before its first drawing, while it is drawn.
  std::unique_ptr<TorsorTableWork> startedTable;
  // The torsor being drawn, worked out at its first drawing for all of its files.
  PointTable table;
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

// The table and the invariants of the torsor, and the files made of them alone: the CSV (by
// `tableWork`) and the workbook.
void exportTorsorTables(const std::string& name, TorsorTableWork& tableWork) {
  const TorsorState& t = torsorState;
  std::string csvFailure;
  figureExport.table = tableWork.finish(csvFailure);
  noteFailure(tableWork.csvPath(), csvFailure);
  figureExport.invariants = torsorInvariants(t.origin, t.resultant, t.momentO);
  if (figureExport.writeWorkbook != nullptr) {
    const std::filesystem::path workbook = figureExport.directory / (name + ".xlsx");
    noteFailure(workbook, figureExport.writeWorkbook(
                              workbook, {t, figureExport.invariants, figureExport.table.points()}));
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

void exportStartingDrawing(bool firstOfTorsor) {
  if (!firstOfTorsor || !figureExport.directoryFailure.empty()) return;
  const std::string name = torsorFileStem(torsorState.reportNumber);
  figureExport.startedTable =
      std::make_unique<TorsorTableWork>(figureExport.directory / (name + ".csv"));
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
  std::unique_ptr<TorsorTableWork> tableWork = std::move(figureExport.startedTable);
  if (firstOfTorsor && !tableWork)
    tableWork = std::make_unique<TorsorTableWork>(dir / (name + ".csv"));
  // The PNG is made from the framebuffer on a thread of its own while the figure is written
  // from the primitives: both only read what the drawing left.
  const std::filesystem::path png = dir / (name + "-zoom" + zoom + ".png");
  std::string pngFailure;
  BackgroundTask pngWork([&] { pngFailure = writeFramebufferPng(png, screen()); });
  // The figure is written once and goes both into its file and into the page.
  std::ostringstream svg;
  writeFigureSvg(svg, drawnPrimitives(), title);
  const std::string figure = std::move(svg).str();
  writeTextFile(dir / (name + "-zoom" + zoom + ".svg"), [&](std::ostream& out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << figure;
  });
  pngWork.finish();
  noteFailure(png, pngFailure);
  if (tableWork) exportTorsorTables(name, *tableWork);
  // The page follows the last zoom the torsor was drawn at: it is written again each time.
  writeTextFile(dir / (name + ".html"), [&](std::ostream& out) {
    writeLessonPage(out, figure, figureExport.table.points(), figureExport.invariants);
  });
}

void endFigureExport() { figureExport.startedTable.reset(); }

const std::vector<std::string>& figureExportFailures() { return figureExport.failures; }
