// The colours of the figure on paper: each screen colour has an ink that stands out on white
// (a contrast of at least 4.5:1) and the figure's colours differ in grey on a black-and-white
// printer.
#pragma once

#include <string_view>

#include "platform/palette.h"

struct PrintColour {
  Rgb ink;                    // what is printed; for black, the paper itself
  std::string_view name;      // the ink's French name, for the handout's caption
  std::string_view onScreen;  // the screen colour it stands for
};

// The ink of VGA palette colour `index` (0..15).
const PrintColour& printColour(int index);
