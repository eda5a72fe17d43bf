// Powering on the emulated PC for one run.
#include "platform/machine.h"

#include "platform/console.h"
#include "platform/graphics.h"

void startMachine(Display& display) {
  screen() = Screen{};
  attachDisplay(&display);
  resetGraphics();
  resetConsole();
}
