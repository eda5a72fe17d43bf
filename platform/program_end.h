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

// Out of memory ends the run early like a failure of the program itself.
inline constexpr int outOfMemoryStatus = 1;
inline constexpr const char* outOfMemoryLine = "roteval: out of memory";

// Ends the run with `status`. When `showOnScreen`, the message is first written on the text
// screen (graphics mode is left for it), so that the last snapshot and the window show it.
[[noreturn]] void endProgram(int status, std::string_view message, bool showOnScreen);

// The one place where a display's answer that no key will come becomes the end of the run, its
// exit status and its line:
//   keyInputEnded                   2    "roteval: keyboard input ended"
//   keyInterrupted, SIGINT          130  "roteval: run interrupted"
//   keySignalled(n)                 128 + n  "roteval: terminated by signal n"
//   keyDisplayLost                  129  "roteval: display lost: <why>" (as the hang-up SIGHUP)
//   keyInputFailed                  1    "roteval: <why>"
// `why` is the display's whyNoKeys().
[[noreturn]] void endRunWithoutKeys(int code, std::string_view why = {});

// A safe point of a long computation: when an ending signal came (platform/ending_signals.h),
// the run ends as endRunWithoutKeys(keySignalled(n)) would end it.
void endRunOnEndingSignal();
