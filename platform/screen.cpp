// What a person sees of the emulated PC's screen.
#include "platform/screen.h"

bool sameVisibleScreen(const Screen& a, const Screen& b) {
  if (a.mode != b.mode) return false;
  return a.mode == ScreenMode::text ? a.cells == b.cells : a.pixels == b.pixels;
}

void keepVisibleScreen(const Screen& screen, Screen& kept) {
  kept.mode = screen.mode;
  kept.cells = screen.cells;
  kept.cursorColumn = screen.cursorColumn;
  kept.cursorRow = screen.cursorRow;
  if (screen.mode == ScreenMode::graphics) kept.pixels = screen.pixels;
}
