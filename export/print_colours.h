// The colours of the figure on paper: each screen colour has an ink that stands out on white (a
// contrast of at least 4.5:1), and each kind of line of the figure (the four vectors, the axes
// and the frame) stays apart from the others on a black-and-white printer, by its grey or,
// where the inks' greys are too near, by its dash pattern.
#pragma once

#include <span>
#include <string_view>

#include "platform/palette.h"

struct PrintColour {
  Rgb ink;                    // what is printed; for black, the paper itself
  std::string_view name;      // the ink's French name, for the handout's caption
  std::string_view onScreen;  // the screen colour it stands for
};

// The ink of VGA palette colour `index` (0..15).
const PrintColour& printColour(int index);

// One kind of line of the figure, as it is printed.
struct PrintRole {
  int colour;                // the palette colour the screen draws it in
  std::string_view role;     // "résultante en O", for the caption
  std::string_view dashes;   // the SVG dash array in view-box pixels; empty for a full line
  std::string_view pattern;  // how the caption names the line: "en tirets", "en trait plein"
};

// The four vectors, then the axes and the frame (drawn in two magentas, printed in one ink).
std::span<const PrintRole> printRoles();
