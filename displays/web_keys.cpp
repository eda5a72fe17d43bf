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

constexpr NamedKey controlKeys[] = {{"Enter", 13}, {"Escape", 27}, {"Backspace", 8}, {"Tab", 9}};

// The one character of `text` in UTF-8; U+FFFD, which code page 437 lacks, when it holds none,
// more than one or a malformed one.
char32_t singleCharacter(std::string_view text) {
  if (text.empty()) return U'\uFFFD';
  std::size_t end = 0;
  const char32_t c = decodeUtf8(text, end);
  return end == text.size() ? c : U'\uFFFD';
}

}  // namespace

bool browserKeepsKey(const WebKey& key) { return key.meta || (key.ctrl && !key.alt); }

std::vector<int> webKeyCodes(const WebKey& key) {
  if (browserKeepsKey(key)) return {};
  for (const NamedKey& control : controlKeys) {
    if (key.key == control.name) return {control.scanCode};
  }
  for (const NamedKey& extended : extendedKeys) {
    if (key.key == extended.name) return {0, extended.scanCode};
  }
  const int code = unicodeToCp437(singleCharacter(key.key));
  if (code < 32) return {};
  return {code};
}
