// Small helpers shared by the SVG and HTML writers: escaping, colours, exact numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` (UTF-8) with &, <, > and " written as character references.
std::string escapedMarkup(std::string_view text);
// The VGA palette colour `index` (0..15) as "#RRGGBB".
std::string paletteColourText(int index);
// The shortest decimal text that reads back as exactly `v`; "Inf", "-Inf" or "NaN" as the
// report writes them for a value that is no finite number.
std::string shortestDecimal(double v);
// The same text written at `out`, which has room for `room` characters: its length, or 0 when
// it needs more room (shortestTextRoom is always enough). For the tables' rows.
std::size_t writeShortestDecimal(char* out, std::size_t room, double v);
