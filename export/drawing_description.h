// The drawing in words, for the web page beside its canvas: what a screen reader gives in place
// of the picture.
#pragma once

#include <string>
#include <string_view>

// Up to this many points I the description gives every point of the sweep; a longer sweep gives
// its first and last describedEndPoints, says how many are left out and where they all are.
inline constexpr int describedPointLimit = 101;
inline constexpr int describedEndPoints = 10;

// An HTML fragment (paragraphs and tables, no script, no style) describing the drawing of the
// torsor in torsorState at its zoom factor: the torsor at O, the zoom, the number of points, the
// legend by role and the numbers of the report at the points described. `reportName` is the
// torsor's report file (empty when none was asked for): where the description sends a reader to
// it, its name is a link without an address, <a data-file="KIMVEL0.TXT">, which the page fills
// in once the file is there to download.
std::string drawingDescriptionHtml(std::string_view reportName);
