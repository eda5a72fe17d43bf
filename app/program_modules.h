// The program's parts that live in its optional modules (platform/optional_module.h): the
// window and the terminal displays (openWindowDisplay and openTerminalDisplay of
// displays/displays.h are defined here for the program) and the spreadsheet's writer.
#pragma once

#include "export/point_workbook.h"

// What writes the export's workbooks: the spreadsheet module's writer, loaded at the first
// workbook (one that cannot be loaded is each workbook's failure); null where the build has no
// spreadsheet module.
PointWorkbookWriter programWorkbookWriter();
