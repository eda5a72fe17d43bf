// The export's state and its files: what the sweep kept, where it goes, what failed.
#include "export/figure_export.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "export/figure_svg.h"
#include "export/lesson_page.h"
#include "export/point_table.h"
#include "platform/graphics.h"
#include "platform/number_text.h"
#include "platform/png_file.h"
#include "platform/screen_image.h"
#include "torsor/torsor_math.h"
#include "torsor/torsor_state.h"

namespace {

struct FigureExport {
  std::filesystem::path directory;
  std::string directoryFailure;  // why the directory could not be made, else empty
  std::vector<std::string> failures;
};

FigureExport figureExport;

void noteFailure(const std::filesystem::path& path, const std::string& reason) {
  figureExport.failures.push_back("roteval: export: cannot write " + path.string() + ": " + reason);
}

std::string systemReason() { return std::generic_category().message(errno); }

// Writes the whole text under a temporary name and renames it over `path`, so that a failed
// write never leaves a cut file in place of a good one.
void writeTextFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path partial = path;
  partial += ".part";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  if (!out) {
    noteFailure(path, systemReason());
    return;
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  std::error_code error;
  if (!out) {
    noteFailure(path, systemReason());
    std::filesystem::remove(partial, error);
    return;
  }
  std::filesystem::rename(partial, path, error);
  if (error) {
    noteFailure(path, error.message());
    std::filesystem::remove(partial, error);
  }
}

void writeScreenPng(const std::filesystem::path& path) {
  std::string error;
  if (!writePngFile(path, renderScreen(screen(), false), error)) noteFailure(path, error);
}

// The points of the sweep just drawn, worked out as the sweep works them out: I = (i × step, 0, 0)
// for i from −N to N, its moment and the moment's norms.
std::vector<ExportPoint> sweptPoints() {
  const TorsorState& t = torsorState;
  std::vector<ExportPoint> points;
  for (int i = -t.pointCount; i <= t.pointCount; ++i) {
    const double x = static_cast<double>(static_cast<std::int64_t>(i) * t.step);
    const Vec3 moment = transportedMoment({x, 0, 0});
    points.push_back(ExportPoint{i, x, moment, vectorNorm(moment), roundedNorm(moment)});
  }
  return points;
}

std::string torsorName() { return "KIMVEL" + integerText(torsorState.reportNumber); }

}  // namespace

void startFigureExport(const std::filesystem::path& directory) {
  figureExport = FigureExport{directory, {}, {}};
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) figureExport.directoryFailure = error.message();
}

void exportFinishedDrawing(bool firstOfTorsor) {
  // Its files would only say that the directory is missing: the real reason is said once.
  if (!figureExport.directoryFailure.empty()) {
    if (figureExport.failures.empty()) {
      figureExport.failures.push_back("roteval: export: cannot create " +
                                      figureExport.directory.string() + ": " +
                                      figureExport.directoryFailure);
    }
    return;
  }
  const std::string name = torsorName();
  const std::string drawingName = name + "-zoom" + fixedText(torsorState.zoomFactor, 1, 2);
  const std::string svg = figureSvg(
      drawnPrimitives(), "ROTEVAL — " + name + ", zoom " + fixedText(torsorState.zoomFactor, 1, 2));
  const std::filesystem::path& dir = figureExport.directory;
  writeTextFile(dir / (drawingName + ".svg"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg);
  writeScreenPng(dir / (drawingName + ".png"));
  if (firstOfTorsor) {
    const std::vector<ExportPoint> points = sweptPoints();
    writeTextFile(dir / (name + ".csv"), pointTableCsv(points));
    writeTextFile(dir / (name + ".html"), lessonPage(points, svg));
  }
}

const std::vector<std::string>& figureExportFailures() { return figureExport.failures; }
