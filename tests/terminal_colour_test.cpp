// The VGA colours as the terminal display asks a terminal for them.
#include <gtest/gtest.h>

#include "displays/display_terminal.h"

namespace {

struct ColourCase {
  int vga;
  const char* name;
  int ansi;
};

// ANSI: black, red, green, yellow, blue, magenta, cyan, white, then the bright ones.
const ColourCase colourCases[] = {
    {0, "black", 0},         {1, "blue", 4},
    {2, "green", 2},         {3, "cyan", 6},
    {4, "red", 1},           {5, "magenta", 5},
    {6, "brown", 3},         {7, "light grey", 7},
    {8, "dark grey", 8},     {9, "light blue", 12},
    {10, "light green", 10}, {11, "light cyan", 14},
    {12, "light red", 9},    {13, "light magenta", 13},
    {14, "yellow", 11},      {15, "white", 15},
};

TEST(TerminalColour, EveryVgaColourHasItsAnsiNumber) {
  for (const ColourCase& colour : colourCases) {
    EXPECT_EQ(ansiColourOfVga(colour.vga), colour.ansi) << colour.name;
    EXPECT_EQ(terminalForeground(colour.vga, 256), (TerminalColour{colour.ansi, false}))
        << colour.name;
  }
}

TEST(TerminalColour, EightColourTerminalShowsBrightForegroundsInBold) {
  for (const ColourCase& colour : colourCases) {
    const TerminalColour shown = terminalForeground(colour.vga, 8);
    EXPECT_EQ(shown, (TerminalColour{colour.ansi % 8, colour.vga >= 8})) << colour.name;
  }
}

// The form's yellow on blue, as the attribute byte holds it (background << 4 | foreground).
TEST(TerminalColour, YellowOnBlueOfTheForm) {
  const int attribute = 0x1E;
  EXPECT_EQ(terminalForeground(attribute & 0x0F, 16).ansi, 11);
  EXPECT_EQ(terminalBackground(attribute >> 4, 16).ansi, 4);
  EXPECT_EQ(terminalForeground(attribute & 0x0F, 8), (TerminalColour{3, true}));
}

}  // namespace
