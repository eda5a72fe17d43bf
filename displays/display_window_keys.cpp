// SDL events to the old PC's key codes, full screen toggles and redraws.
#include "displays/display_window_keys.h"

#include <SDL.h>

#include <string_view>

#include "platform/cp437.h"
#include "platform/display.h"

namespace {

struct ScanCode {
  SDL_Keycode key;
  int scanCode;
};

// Keys without a character: the PC gave 0 and then these scan codes.
constexpr ScanCode extendedKeys[] = {
    {SDLK_UP, 72},  {SDLK_DOWN, 80},   {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79}, {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},  {SDLK_F2, 60},     {SDLK_F3, 61},       {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},  {SDLK_F7, 65},     {SDLK_F8, 66},       {SDLK_F9, 67},     {SDLK_F10, 68},
};

// The keypad's digits when Num Lock is off: they type nothing and move as the arrows do.
constexpr ScanCode keypadKeys[] = {
    {SDLK_KP_8, 72}, {SDLK_KP_2, 80}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77}, {SDLK_KP_7, 71},
    {SDLK_KP_1, 79}, {SDLK_KP_9, 73}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
};

int scanCodeIn(const auto& table, SDL_Keycode key) {
  for (const ScanCode& entry : table) {
    if (entry.key == key) return entry.scanCode;
  }
  return -1;
}

// Typed text: each character with a code page 437 code gives that code; the others (€, an
// emoji) could not be typed on the old PC and give nothing.
void addTypedText(std::string_view text, std::vector<int>& codes) {
  std::size_t at = 0;
  while (at < text.size()) {
    const int code = unicodeToCp437(decodeUtf8(text, at));
    if (code >= 32) codes.push_back(code);
  }
}

void addKeyDown(const SDL_KeyboardEvent& key, WindowEventMeaning& meaning) {
  const SDL_Keycode sym = key.keysym.sym;
  const auto mod = key.keysym.mod;
  const bool isEnter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if ((mod & KMOD_CTRL) && sym == SDLK_c) {
    meaning.keyCodes.push_back(keyInterrupted);
  } else if ((mod & KMOD_ALT) && isEnter) {
    if (!key.repeat) meaning.toggleFullScreen = true;
  } else if (isEnter) {
    meaning.keyCodes.push_back(13);
  } else if (sym == SDLK_ESCAPE) {
    meaning.keyCodes.push_back(27);
  } else if (sym == SDLK_BACKSPACE) {
    meaning.keyCodes.push_back(8);
  } else if (sym == SDLK_TAB) {
    meaning.keyCodes.push_back(9);
  } else {
    int scanCode = scanCodeIn(extendedKeys, sym);
    if (scanCode < 0 && !(mod & KMOD_NUM)) scanCode = scanCodeIn(keypadKeys, sym);
    if (scanCode >= 0) {
      meaning.keyCodes.push_back(0);
      meaning.keyCodes.push_back(scanCode);
    }
  }
}

bool needsRedraw(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return true;
    default: return false;
  }
}

}  // namespace

WindowEventMeaning meaningOfWindowEvent(const SDL_Event& event) {
  WindowEventMeaning meaning;
  switch (event.type) {
    case SDL_QUIT: meaning.keyCodes.push_back(keyInterrupted); break;
    case SDL_TEXTINPUT: addTypedText(event.text.text, meaning.keyCodes); break;
    case SDL_KEYDOWN: addKeyDown(event.key, meaning); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        meaning.keyCodes.push_back(keyInterrupted);
      } else {
        meaning.redraw = needsRedraw(event.window);
      }
      break;
    default: break;
  }
  return meaning;
}
