// What one SDL event means to the window display: key codes as the old PC gave them, a full
// screen toggle, a redraw. A pure function, so that tests can feed it events.
#pragma once

#include <vector>

// Declared only: this header does not pull SDL in; the callers that have events include SDL.
union SDL_Event;

struct WindowEventMeaning {
  // Key codes for the keyboard queue in order: a character's code page 437 code, 13, 27, 8, or
  // 0 then a scan code; keyInterrupted when the user closes the window or presses Ctrl+C.
  std::vector<int> keyCodes;
  bool toggleFullScreen = false;  // Alt+Enter
  bool redraw = false;            // the window's contents were lost or its size changed
};

// Printable characters come only from text input, in the user's keyboard layout; the key-down
// of a printable key means nothing, so that a key gives its code once.
WindowEventMeaning meaningOfWindowEvent(const SDL_Event& event);
