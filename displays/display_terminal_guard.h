// Gives the terminal back as it was found on every way out, signals and crashes included.
#pragma once

#include <string>
#include <string_view>

// Saves the state of the terminal on `terminalFd` and catches the signals that end or resize
// the run. False, with the reason in `whyNot`, when the state cannot be read.
bool guardTerminal(int terminalFd, std::string& whyNot);
// The bytes that undo what the display did to the screen (attributes, cursor, alternate
// screen); written when the terminal is given back, also from a crash. Cut at 255 bytes.
void setTerminalRestoreSequence(std::string_view sequence);
// Gives the terminal its saved settings back and puts back the signal dispositions found at
// the start; the display has undone its changes to the screen itself before.
void releaseTerminal();

// Becomes readable when a signal came in (a resize or a request to end); for poll().
int terminalSignalFd();
// Empties terminalSignalFd once its signals have been taken.
void drainTerminalSignals();
// The number of a signal asking the run to end (SIGTERM, SIGHUP, SIGINT), or 0.
int terminalEndingSignal();
// True once after each change of the terminal's size.
bool takeTerminalResize();
