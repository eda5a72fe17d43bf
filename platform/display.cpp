// The display of the run and the one screen it shows.
#include "platform/display.h"

#include <cassert>

namespace {
Display* currentDisplay = nullptr;
Screen theScreen;
}  // namespace

Screen& screen() noexcept { return theScreen; }

void attachDisplay(Display* display) { currentDisplay = display; }

Display& display() noexcept {
  assert(currentDisplay != nullptr && "startMachine attaches a display before any use");
  return *currentDisplay;
}
