// The workbook writer the tests give the export: the spreadsheet's own, linked in, where the
// build has one.
#pragma once

#include "export/point_workbook.h"

// writePointWorkbook, or null in a build without libxlsxwriter.
PointWorkbookWriter testWorkbookWriter();
