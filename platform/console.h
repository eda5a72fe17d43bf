// The 80×25 text console in 16 colours: cursor, coloured writing, keys and typed numbers.
// Columns and rows count from 1 at the top left.
#pragma once

#include <cstdint>
#include <string_view>

// Console colours and cursor back to their start values (light grey on black, cursor at 1,1,
// screen blank, no key pending, no typed text kept). Called at the start of every run.
void resetConsole();

void clearScreen();
void moveCursor(int column, int row);
void setTextColour(int colour);        // 0..15
void setBackgroundColour(int colour);  // 0..7
// Writes UTF-8 text (turned into code page 437) at the cursor, which moves on: after column 80
// to column 1 of the next row; CR to column 1, LF to the next row; leaving row 25 downwards
// scrolls the screen up one row.
void writeText(std::string_view utf8);

// Waits for a key and returns its code without showing it; a key without a character gives 0
// and, at the next call, its scan code. The screen is presented before waiting.
int readKeyCode();
// True when readKeyCode would return at once. Consumes nothing. So that no caller spins, it
// waits for a key when none is there yet (and so always answers true).
bool keyCodeWaiting();

// The next number typed by the user, read from lines typed with echo (see console.cpp).
double readReal();
std::int16_t readInteger();
