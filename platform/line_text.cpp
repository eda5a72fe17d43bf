// Control characters written out for a one-line message.
#include "platform/line_text.h"

std::string escapedForLine(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (c == '\x1b') {
      escaped += "\\e";
    } else if (code < 0x20 || code == 0x7F) {
      constexpr std::string_view hex = "0123456789abcdef";
      escaped += "\\x";
      escaped += hex[code >> 4];
      escaped += hex[code & 0x0F];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string quotedForLine(std::string_view text) { return "'" + escapedForLine(text) + "'"; }
