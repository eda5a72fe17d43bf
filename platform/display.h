// The small interface between the emulated PC and what shows it to a person (headless files,
// a terminal, a window). A display never spins: waitKeyCode blocks until a key comes.
#pragma once

#include <string>

#include "platform/screen.h"

// waitKeyCode's answers besides a key code 0..255: why no key will come. A display only reports
// them; endRunWithoutKeys (platform/program_end.h) decides how the run ends.
inline constexpr int keyInputEnded = -1;   // no more keys will come (end of a key script, EOF)
inline constexpr int keyInterrupted = -2;  // the user closed the window or pressed Ctrl+C
// The display went away (the X connection broke, the terminal hung up); whyNoKeys says how.
inline constexpr int keyDisplayLost = -3;
// The keys could not be read (a read error on the key file); whyNoKeys says why.
inline constexpr int keyInputFailed = -4;
// A signal whose default action ends the process reached the display: -(256 + its number).
constexpr int keySignalled(int signalNumber) { return -(256 + signalNumber); }
constexpr bool isKeySignalled(int code) { return code <= -256 - 1; }
constexpr int signalOfKey(int code) { return -code - 256; }

class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen. `programWaits` is true when the program is about to wait for a key or for
  // a typed line (a snapshot point), false for intermediate updates such as the echo of a key.
  virtual void present(const Screen& screen, bool programWaits) = 0;
  // Blocks until the next key code comes and returns it (0..255), or keyInputEnded,
  // keyInterrupted, keyDisplayLost, keyInputFailed or keySignalled(n). A key without a
  // character comes as two codes: 0, then its scan code. It never ends the run itself.
  virtual int waitKeyCode() = 0;
  // After keyDisplayLost or keyInputFailed: what happened, as the end of a line
  // ("X connection broken", "cannot read the key file 'k': Input/output error").
  virtual std::string whyNoKeys() const { return {}; }
  // The run is over; shows the last screen (the last snapshot) before the display is closed.
  virtual void finish(const Screen& screen) = 0;
};

// The display of the run; the console and the graphics device present through it.
void attachDisplay(Display* display);
Display& display() noexcept;
