// Ending the run from deep inside: the message on screen when asked, then unwinding to main.
#include "platform/program_end.h"

#include <csignal>
#include <string>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/ending_signals.h"
#include "platform/graphics.h"
#include "platform/screen.h"

void endProgram(int status, std::string_view message, bool showOnScreen) {
  if (showOnScreen) {
    if (screen().mode == ScreenMode::graphics) closegraph();
    // On a line of its own, so that it does not run on after a prompt or a box.
    if (screen().cursorColumn != 1) writeText("\r\n");
    writeText(message);
    writeText("\r\n");
  }
  throw ProgramEnd{status, std::string(message)};
}

void endRunWithoutKeys(int code, std::string_view why) {
  if (code == keyInterrupted || code == keySignalled(SIGINT)) {
    endProgram(130, "roteval: run interrupted", false);
  }
  if (isKeySignalled(code)) {
    const int signalNumber = signalOfKey(code);
    endProgram(128 + signalNumber, "roteval: terminated by signal " + std::to_string(signalNumber),
               false);
  }
  if (code == keyDisplayLost) {
    endProgram(128 + SIGHUP, "roteval: display lost: " + std::string(why), false);
  }
  if (code == keyInputFailed) endProgram(1, "roteval: " + std::string(why), false);
  endProgram(2, "roteval: keyboard input ended", false);
}

void endRunOnEndingSignal() {
  if (const int signalNumber = endingSignal(); signalNumber != 0) {
    endRunWithoutKeys(keySignalled(signalNumber));
  }
}
