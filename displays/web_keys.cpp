// Browser key presses to the old PC's key codes.
#include "displays/web_keys.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

// Keys without a character: the PC gave 0 and then these scan codes. The keypad without Num
// Lock names its keys "End", "ArrowDown"... as well, so it moves as the arrows do.
constexpr NamedKey extendedKeys[] = {
    {"ArrowUp", scanUp},     {"ArrowDown", scanDown},
    {"ArrowLeft", scanLeft}, {"ArrowRight", scanRight},
    {"Home", scanHome},      {"End", scanEnd},
    {"PageUp", scanPageUp},  {"PageDown", scanPageDown},
    {"Insert", scanInsert},  {"Delete", scanDelete},
    {"F1", scanF1},          {"F2", scanF2},
    {"F3", scanF3},          {"F4", scanF4},
    {"F5", scanF5},          {"F6", scanF6},
    {"F7", scanF7},          {"F8", scanF8},
    {"F9", scanF9},          {"F10", scanF10},
};

constexpr NamedKey controlKeys[] = {
    {"Enter", keyEnter}, {"Escape", keyEscape}, {"Backspace", keyBackspace}};

// The one character of `text` in UTF-8; U+FFFD, which code page 437 lacks, when it holds none,
// more than one or a malformed one.
char32_t singleCharacter(std::string_view text) {
  if (text.empty()) return U'\uFFFD';
  std::size_t end = 0;
  const char32_t c = decodeUtf8(text, end);
  return end == text.size() ? c : U'\uFFFD';
}

}  // namespace

bool browserKeepsKey(const WebKey& key) {
  return key.meta || (key.ctrl && !key.alt) || key.key == "Tab";
}

std::vector<int> webKeyCodes(const WebKey& key) {
  if (browserKeepsKey(key)) return {};
  for (const NamedKey& control : controlKeys) {
    if (key.key == control.name) return {control.code};
  }
  for (const NamedKey& extended : extendedKeys) {
    if (key.key == extended.name) return {keyWithoutCharacter, extended.code};
  }
  const int code = unicodeToCp437(singleCharacter(key.key));
  if (code < 32) return {};
  return {code};
}
