// What one key press in a browser means to the page: key codes as the old PC gave them. A pure
// function of the KeyboardEvent's fields, built in every build so that tests can feed it keys.
#pragma once

#include <string_view>
#include <vector>

struct WebKey {
  std::string_view key;  // KeyboardEvent.key in UTF-8: "é", "Enter", "ArrowUp", "Dead"...
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The browser keeps Ctrl or Cmd with a key (reload, close, zoom...), and Tab, with Shift or
// not, which moves the focus between the screen and the page's controls: the program has no use
// for it. AltGr, which some systems report as Ctrl+Alt, still types its character.
bool browserKeepsKey(const WebKey& key);

// The key codes of a key press, as the window gives them: a character's code page 437 code
// (in the user's layout: the key's own character), 13 Enter, 27 Esc, 8 Backspace, 0 then
// the scan code for arrows, Home, End, Page Up/Down, Insert, Delete and F1–F10. Nothing for a
// key the browser keeps, a dead key, a modifier alone or a character the old PC had not.
std::vector<int> webKeyCodes(const WebKey& key);
