// How the program ends from deep inside: an exception that unwinds to main with the exit status.
#pragma once

#include <string>
#include <string_view>

// Thrown to end the run; main catches it, closes the display and returns `status`.
// `message` (may be empty) is printed on standard error once the display is closed.
struct ProgramEnd {
  int status;
  std::string message;
};

// Ends the run with `status`. When `showOnScreen`, the message is first written on the text
// screen (graphics mode is left for it), so that the last snapshot and the window show it.
[[noreturn]] void endProgram(int status, std::string_view message, bool showOnScreen);

// The one place where a display's answer that no key will come (keyInputEnded, keyInterrupted,
// keySignalled) becomes the end of the run: its exit status and its line.
[[noreturn]] void endRunWithoutKeys(int code);
