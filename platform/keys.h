// The old PC's key codes, as every display gives them and the console reads them: a character
// comes as its code page 437 code; a key without a character as keyWithoutCharacter, then its
// scan code.
#pragma once

inline constexpr int keyBackspace = 8;
inline constexpr int keyTab = 9;
inline constexpr int keyEnter = 13;
inline constexpr int keyEscape = 27;
// Ctrl+Backspace on the PC, Backspace on many terminals: the console erases with it as well.
inline constexpr int keyDelete = 127;
// The code before a scan code.
inline constexpr int keyWithoutCharacter = 0;

// The scan codes of the keys without a character.
enum ScanCode : int {
  scanF1 = 59,
  scanF2 = 60,
  scanF3 = 61,
  scanF4 = 62,
  scanF5 = 63,
  scanF6 = 64,
  scanF7 = 65,
  scanF8 = 66,
  scanF9 = 67,
  scanF10 = 68,
  scanHome = 71,
  scanUp = 72,
  scanPageUp = 73,
  scanLeft = 75,
  scanRight = 77,
  scanEnd = 79,
  scanDown = 80,
  scanPageDown = 81,
  scanInsert = 82,
  scanDelete = 83,
};
