// Escaping, palette colours and shortest round-trip decimals for the export writers.
#include "export/markup_text.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/number_text.h"
#include "platform/palette.h"
#include "platform/shortest_decimal.h"

std::string escapedMarkup(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string paletteColourText(int index) {
  const Rgb colour = vgaPalette[static_cast<std::size_t>(index & 15)];
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02X%02X%02X", colour.r, colour.g, colour.b);
  return text.data();
}

std::string shortestDecimal(double v) {
  char text[shortestTextRoom];
  return std::string(text, writeShortestDecimal(text, sizeof text, v));
}

std::size_t writeShortestDecimal(char* out, std::size_t room, double v) {
  // An overflowing moment reads as the report writes it, not as "inf".
  if (std::isfinite(v)) return writeShortestText(out, room, v);
  const std::string_view text = nonFiniteText(v);
  if (text.size() > room) return 0;
  text.copy(out, text.size());
  return text.size();
}
