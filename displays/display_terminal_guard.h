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

// Becomes readable when the terminal's size changed, or when the program went on after it was
// stopped (SIGCONT): either way the screen is to be drawn again whole; for poll().
int terminalResizeFd();
// True once after each such change; empties terminalResizeFd.
bool takeTerminalResize();

// The display's output to the terminal (standard output), between beginTerminalOutput and
// endTerminalOutput. ncurses writes again a write that a signal cut, so that a terminal that
// nobody reads would hold the run in it: an ending signal that comes during an output gives
// the output up, and so does the display once a signal came and the terminal takes nothing for
// a moment. Given up, standard output refuses every write (ncurses then stops at once) until
// releaseTerminal, which puts the terminal back under it and writes the restore sequence,
// bounded as every write is once a signal came.
void beginTerminalOutput();
void endTerminalOutput();
// Gives the output up when a signal came and the terminal takes nothing; whether it is given up.
bool terminalOutputGivenUp();
