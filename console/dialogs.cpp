// The yes/no answer, the wait for any key and the double frame the text screens share.
#include "console/dialogs.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "torsor/torsor_state.h"

namespace {

constexpr int lightGrey = 7;
constexpr int firstFrameRow = 1;
constexpr int lastFrameRow = 24;

// Copied into room made at once: an append for each piece is a call that may throw, which the
// web page pays as a round trip through JavaScript.
std::string repeated(std::string_view piece, int times) {
  std::string text(piece.size() * static_cast<std::size_t>(times), ' ');
  for (auto place = text.begin(); place != text.end();
       place += static_cast<std::ptrdiff_t>(piece.size())) {
    std::copy(piece.begin(), piece.end(), place);
  }
  return text;
}

// One full row of the frame: its left character, 78 times the inner one, its right character.
void writeFrameRow(int row, std::string_view left, std::string_view inner, std::string_view right) {
  moveCursor(1, row);
  writeText(std::string(left) + repeated(inner, 78) + std::string(right));
}

}  // namespace

char askYesNo() {
  for (;;) {
    int code = readKeyCode();
    if (code >= 'a' && code <= 'z') code = code - 'a' + 'A';
    torsorState.answer = static_cast<char>(code);
    if (torsorState.answer == 'O' || torsorState.answer == 'N') return torsorState.answer;
  }
}

void waitForKey() {
  while (!keyCodeWaiting()) {
  }
  readKeyCode();
}

void drawScreenFrame() {
  setTextColour(lightGrey);
  writeFrameRow(firstFrameRow, "╔", "═", "╗");
  // The inner rows are counted with pointIndex, the record's counter of short loops.
  for (torsorState.pointIndex = firstFrameRow + 1; torsorState.pointIndex < lastFrameRow;
       ++torsorState.pointIndex) {
    writeFrameRow(torsorState.pointIndex, "║", " ", "║");
  }
  // The cursor ends on row 25 after the last corner: still on the screen, so nothing scrolls.
  writeFrameRow(lastFrameRow, "╚", "═", "╝");
}
