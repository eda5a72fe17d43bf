// SDL events to the old PC's key codes, full screen toggles and redraws.
#include "displays/display_window_keys.h"

#include <SDL.h>

#include <string_view>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/keys.h"

namespace {

struct ScanCode {
  SDL_Keycode key;
  int scanCode;
};

// Keys without a character: the PC gave 0 and then these scan codes.
constexpr ScanCode extendedKeys[] = {
    {SDLK_UP, scanUp},         {SDLK_DOWN, scanDown},
    {SDLK_LEFT, scanLeft},     {SDLK_RIGHT, scanRight},
    {SDLK_HOME, scanHome},     {SDLK_END, scanEnd},
    {SDLK_PAGEUP, scanPageUp}, {SDLK_PAGEDOWN, scanPageDown},
    {SDLK_INSERT, scanInsert}, {SDLK_DELETE, scanDelete},
    {SDLK_F1, scanF1},         {SDLK_F2, scanF2},
    {SDLK_F3, scanF3},         {SDLK_F4, scanF4},
    {SDLK_F5, scanF5},         {SDLK_F6, scanF6},
    {SDLK_F7, scanF7},         {SDLK_F8, scanF8},
    {SDLK_F9, scanF9},         {SDLK_F10, scanF10},
};

// The keypad's digits when Num Lock is off: they type nothing and move as the arrows do.
constexpr ScanCode keypadKeys[] = {
    {SDLK_KP_8, scanUp},          {SDLK_KP_2, scanDown},     {SDLK_KP_4, scanLeft},
    {SDLK_KP_6, scanRight},       {SDLK_KP_7, scanHome},     {SDLK_KP_1, scanEnd},
    {SDLK_KP_9, scanPageUp},      {SDLK_KP_3, scanPageDown}, {SDLK_KP_0, scanInsert},
    {SDLK_KP_PERIOD, scanDelete},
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
    meaning.keyCodes.push_back(keyEnter);
  } else if (sym == SDLK_ESCAPE) {
    meaning.keyCodes.push_back(keyEscape);
  } else if (sym == SDLK_BACKSPACE) {
    meaning.keyCodes.push_back(keyBackspace);
  } else if (sym == SDLK_TAB) {
    meaning.keyCodes.push_back(keyTab);
  } else {
    int scanCode = scanCodeIn(extendedKeys, sym);
    if (scanCode < 0 && !(mod & KMOD_NUM)) scanCode = scanCodeIn(keypadKeys, sym);
    if (scanCode >= 0) {
      meaning.keyCodes.push_back(keyWithoutCharacter);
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
