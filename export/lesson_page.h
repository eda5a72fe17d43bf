// The printable A4 handout of one torsor: the torsor, its figure, the table and its invariants.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "export/point_table.h"
#include "export/torsor_invariants.h"

// At most this many rows of the sweep in the handout's table; a longer sweep shows one point in
// k (the multiples of k) and both ends, the whole table being in the spreadsheet and the CSV.
inline constexpr int handoutRowLimit = 201;

// The step k between the points of a sweep of 2N + 1 points that the handout shows.
int handoutRowStride(int pointCount);

// The pieces the handout shares with the drawing's description on the web page, for the torsor
// in torsorState. The torsor at O as rows (<tr>) of a two-column table: O, Ro and Mo with their
// norms, where the points I are and their step, in French typography.
std::string torsorRowsHtml();
// The figure's colours by role, as the screen shows them: "Vert : résultante en O …".
std::string screenLegendText();

// Writes a self-contained French HTML page for the torsor in torsorState, whose sweep is
// `points` and invariants `invariants`: `figureSvg` is the <svg> element of its last drawing
// (writeFigureSvg's text, the same as in the figure's file), put inline. On screen the figure
// looks as on the program's screen; printed, it stands on white in the inks and dash
// patterns of export/print_colours.h.
void writeLessonPage(std::ostream& out, std::string_view figureSvg,
                     std::span<const ExportPoint> points, const TorsorInvariants& invariants);
