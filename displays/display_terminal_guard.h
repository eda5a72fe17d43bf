// Gives the terminal back as it was found on every way out, signals and crashes included.
#pragma once

#include <string>
#include <string_view>

// Saves the state of the terminal on `terminalFd`, has it given back if the program crashes
// (a crash repair, platform/ending_signals.h) and catches the resizes. False, with the reason
// in `whyNot`, when the state cannot be read.
bool guardTerminal(int terminalFd, std::string& whyNot);
// The bytes that undo what the display did to the screen (attributes, cursor, alternate
// screen); written when the terminal is given back, also from a crash. Cut at 256 bytes.
void setTerminalRestoreSequence(std::string_view sequence);
// Gives the terminal its saved settings back and puts back the disposition of SIGWINCH found at
// the start; the display has undone its changes to the screen itself before.
void releaseTerminal();

// Becomes readable when the terminal's size changed; for poll().
int terminalResizeFd();
// True once after each change of the terminal's size; empties terminalResizeFd.
bool takeTerminalResize();
