// Figures and handouts for lessons: each finished drawing as SVG and PNG, and for each torsor
// its table (CSV and spreadsheet) and a printable page (HTML), written into one directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "export/point_workbook.h"

// Turns the export on into `directory` (made when missing), with no failure kept; the
// workbooks are written by `writeWorkbook`, or none when it is null.
void startFigureExport(const std::filesystem::path& directory, PointWorkbookWriter writeWorkbook);

// Told before each drawing (runProgram's BeforeDrawing): at a torsor's first, starts working
// out its table and writing its CSV, on threads of their own while the torsor is drawn. Optional:
// exportFinishedDrawing starts them itself when they were not started.
void exportStartingDrawing(bool firstOfTorsor);

// Writes the drawing on the screen: KIMVEL<n>-zoom<f>.svg and .png, and KIMVEL<n>.html with
// this drawing as its figure (the page follows the torsor's last zoom); when `firstOfTorsor`,
// also KIMVEL<n>.csv and KIMVEL<n>.xlsx. The table is worked out once, at the torsor's first
// drawing, from the torsor state, and serves every file of the torsor.
// Each file is streamed as it is made. The program's flow calls it after each drawing
// (runProgram's AfterDrawing). A file that cannot be written ends nothing: its one-line message
// is kept for figureExportFailures, and the other files are still written.
void exportFinishedDrawing(bool firstOfTorsor);

// Ends what was started for a drawing that never finished (the run ended during it): its
// threads are waited for and its partial files removed. The program calls it once its run is
// over.
void endFigureExport();

// The messages of the files that could not be written since the export started, in order;
// main prints them on standard error once the display is closed.
const std::vector<std::string>& figureExportFailures();
