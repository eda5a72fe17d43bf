// Figures and handouts for lessons: each finished drawing as SVG and PNG, and for the first
// drawing of a torsor its table (CSV) and a printable page (HTML), written into one directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// True while the export is on: the sweep and the program flow test it before calling in, so a
// run without export does nothing more than this test.
extern bool figureExportEnabled;

// Turns the export on into `directory` (made when missing), with no point kept and no failure.
void startFigureExport(const std::filesystem::path& directory);
void stopFigureExport();

// Keeps the current point of the sweep (pointIndex, pointI, momentI, momentINorm); called
// after transportMoment.
void recordExportPoint();

// Writes the drawing on the screen: KIMVEL<n>-zoom<f>.svg and .png, and when `firstOfTorsor`
// also KIMVEL<n>.csv and KIMVEL<n>.html, then forgets the points. A file that cannot be written
// ends nothing: its one-line message is kept for figureExportFailures, and the other files are
// still written.
void exportFinishedDrawing(bool firstOfTorsor);

// The messages of the files that could not be written since the export started, in order;
// main prints them on standard error once the display is closed.
const std::vector<std::string>& figureExportFailures();
