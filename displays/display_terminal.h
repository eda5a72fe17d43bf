// The terminal display: text screens as coloured cells, graphics as an image, keys from the tty.
#pragma once

#include <array>
#include <cstddef>

// Opened through openTerminalDisplay (displays/displays.h); what is declared here is its colour
// rule, for the tests.

// How a terminal shows one of the 16 VGA colours.
struct TerminalColour {
  int ansi;   // ANSI colour number: 0..15, or 0..7 on a terminal of 8 colours
  bool bold;  // an 8-colour terminal shows the bright foregrounds in bold
  bool operator==(const TerminalColour&) const = default;
};

// VGA counts its colours blue, green, red (bits 0, 1, 2); ANSI counts them red, green, blue.
// Both keep "bright" in bit 3.
constexpr int ansiColourOfVga(int vgaColour) {
  constexpr std::array<int, 16> ansiOfVga{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return ansiOfVga[static_cast<std::size_t>(vgaColour & 0x0F)];
}

// VGA colour `vgaColour` as a foreground on a terminal of `terminalColours` colours.
constexpr TerminalColour terminalForeground(int vgaColour, int terminalColours) {
  const int ansi = ansiColourOfVga(vgaColour);
  if (terminalColours >= 16) return {ansi, false};
  return {ansi & 0x07, ansi >= 8};
}

// VGA colour `vgaColour` (0..7) as a background; bold cannot brighten a background.
constexpr TerminalColour terminalBackground(int vgaColour, int terminalColours) {
  const int ansi = ansiColourOfVga(vgaColour);
  return {terminalColours >= 16 ? ansi : ansi & 0x07, false};
}
