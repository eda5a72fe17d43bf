// Figures and handouts for lessons: each finished drawing as SVG and PNG, and for each torsor
// its table (CSV and spreadsheet) and a printable page (HTML), written into one directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Turns the export on into `directory` (made when missing), with no failure kept.
void startFigureExport(const std::filesystem::path& directory);

// Writes the drawing on the screen: KIMVEL<n>-zoom<f>.svg and .png, and KIMVEL<n>.html with
// this drawing as its figure (the page follows the torsor's last zoom); when `firstOfTorsor`,
// also KIMVEL<n>.csv and KIMVEL<n>.xlsx, whose table is worked out again from the torsor state.
// Each file is streamed as it is made. The program's flow calls it after each drawing
// (runProgram's AfterDrawing). A file that cannot be written ends nothing: its one-line message
// is kept for figureExportFailures, and the other files are still written.
void exportFinishedDrawing(bool firstOfTorsor);

// The messages of the files that could not be written since the export started, in order;
// main prints them on standard error once the display is closed.
const std::vector<std::string>& figureExportFailures();
