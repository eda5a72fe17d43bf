// The browser's key presses give the codes the window gives for the same keys.
#include "displays/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WebKeys, GiveTheWindowsCodes) {
  const struct {
    WebKey key;
    std::vector<int> codes;
  } cases[] = {
      // A French keyboard's own characters, Shift or not: the character is the key's.
      {{"é"}, {130}},
      {{"è"}, {138}},
      {{"à"}, {133}},
      {{"ç"}, {135}},
      {{"ù"}, {151}},
      {{"²"}, {253}},
      {{"5"}, {'5'}},
      {{"-"}, {'-'}},
      {{"+"}, {'+'}},
      {{"O"}, {'O'}},
      {{"n"}, {'n'}},
      {{" "}, {' '}},
      // AltGr as Ctrl+Alt still types its character.
      {{"@", true, true}, {'@'}},
      {{"Enter"}, {13}},
      {{"Escape"}, {27}},
      {{"Backspace"}, {8}},
      // Keys without a character, and the keypad without Num Lock, which names them alike.
      {{"ArrowUp"}, {0, 72}},
      {{"ArrowDown"}, {0, 80}},
      {{"End"}, {0, 79}},
      {{"PageDown"}, {0, 81}},
      {{"Delete"}, {0, 83}},
      {{"F1"}, {0, 59}},
      {{"F10"}, {0, 68}},
      // Nothing: the browser's shortcuts and Tab, dead keys, modifiers, what code page 437 has not.
      {{"r", true}, {}},
      {{"Tab"}, {}},  // it moves the focus out of the screen and back
      {{"w", false, false, true}, {}},
      {{"Dead"}, {}},
      {{"Shift"}, {}},
      {{"AltGraph"}, {}},
      {{"F11"}, {}},
      {{"€"}, {}},
      {{"😀"}, {}},
      {{"ab"}, {}},
      {{""}, {}},
      {{"\xC3"}, {}},          // a cut UTF-8 sequence
      {{"\xC0\xAF"}, {}},      // an overlong "/"
      {{"\xE0\x83\xA9"}, {}},  // an overlong "é"
      {{"\xED\xA0\x80"}, {}},  // a surrogate
      {{"\xC3\xA9\xA9"}, {}},  // "é" and a stray byte: more than one character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(webKeyCodes(c.key), c.codes) << std::string(c.key.key) << " ctrl=" << c.key.ctrl;
  }
}

}  // namespace
