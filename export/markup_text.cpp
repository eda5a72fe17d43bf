// Escaping, palette colours and shortest round-trip decimals for the export writers.
#include "export/markup_text.h"

#include <cmath>
#include <string_view>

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
  // Each path of a figure names its colour: the digits are put by hand rather than by printf.
  constexpr std::string_view hexDigits = "0123456789ABCDEF";
  const Rgb colour = vgaPalette[static_cast<std::size_t>(index & 15)];
  std::string text(1, '#');
  for (const int channel : {colour.r, colour.g, colour.b}) {
    text += hexDigits[static_cast<std::size_t>(channel >> 4) & 15];
    text += hexDigits[static_cast<std::size_t>(channel) & 15];
  }
  return text;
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
