// Browser key presses to the old PC's key codes.
#include "displays/web_keys.h"

#include "platform/cp437.h"

namespace {

struct NamedKey {
  std::string_view name;
  int scanCode;
};

// Keys without a character: the PC gave 0 and then these scan codes. The keypad without Num
// Lock names its keys "End", "ArrowDown"... as well, so it moves as the arrows do.
constexpr NamedKey extendedKeys[] = {
    {"ArrowUp", 72}, {"ArrowDown", 80}, {"ArrowLeft", 75}, {"ArrowRight", 77}, {"Home", 71},
    {"End", 79},     {"PageUp", 73},    {"PageDown", 81},  {"Insert", 82},     {"Delete", 83},
    {"F1", 59},      {"F2", 60},        {"F3", 61},        {"F4", 62},         {"F5", 63},
    {"F6", 64},      {"F7", 65},        {"F8", 66},        {"F9", 67},         {"F10", 68},
};

constexpr NamedKey controlKeys[] = {{"Enter", 13}, {"Escape", 27}, {"Backspace", 8}};

// The one character of `text` in UTF-8, or nothing when it holds none or more than one.
char32_t singleCharacter(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (text.size() != length || (lead >= 0x80 && lead < 0xC0)) return 0;
  if (length == 1) return lead;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

}  // namespace

bool browserKeepsKey(const WebKey& key) {
  return key.meta || (key.ctrl && !key.alt) || key.key == "Tab";
}

std::vector<int> webKeyCodes(const WebKey& key) {
  if (browserKeepsKey(key)) return {};
  for (const NamedKey& control : controlKeys) {
    if (key.key == control.name) return {control.scanCode};
  }
  for (const NamedKey& extended : extendedKeys) {
    if (key.key == extended.name) return {0, extended.scanCode};
  }
  const char32_t c = singleCharacter(key.key);
  const int code = c == 0 ? -1 : unicodeToCp437(c);
  if (code < 32) return {};
  return {code};
}
