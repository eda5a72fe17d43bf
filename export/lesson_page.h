// The printable A4 handout of one torsor: the torsor, its figure, the table and its invariants.
#pragma once

#include <string>
#include <vector>

#include "export/point_table.h"

// A self-contained French HTML page for the torsor in torsorState: `figure` is the drawing's
// SVG element, put inline; `points` are the sweep's rows in order.
std::string lessonPage(const std::vector<ExportPoint>& points, const std::string& figure);
