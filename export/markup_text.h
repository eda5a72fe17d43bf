// Small helpers shared by the SVG and HTML writers: escaping, colours, exact numbers.
#pragma once

#include <string>
#include <string_view>

// `text` (UTF-8) with &, <, > and " written as character references.
std::string escapedMarkup(std::string_view text);
// The VGA palette colour `index` (0..15) as "#RRGGBB".
std::string paletteColourText(int index);
// The shortest decimal text that reads back as exactly `v`; "Inf", "-Inf" or "NaN" as the
// report writes them for a value that is no finite number.
std::string shortestDecimal(double v);
