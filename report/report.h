// The results report file KIMVEL<n>.TXT: header, one row per point, bottom border.
#pragma once

void openReport();
void writeReportPointCell();
void writeReportResultantCell();
void writeReportMomentCell();
void closeReport();
// Closes a report file left open when the run ends early, keeping what it holds (no border).
void releaseReport();
