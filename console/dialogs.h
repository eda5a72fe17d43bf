// The small console dialogs the screens share: yes/no, any key, the double frame.
#pragma once

// Reads keys until O/o or N/n; leaves 'O' or 'N' in torsorState.answer and returns it.
char askYesNo();
// Returns after one key code has been consumed.
void waitForKey();
// The light grey double frame over rows 1 to 24, blanking their interior; leaves the text
// colour light grey.
void drawScreenFrame();
