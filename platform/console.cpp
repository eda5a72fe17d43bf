// The 80×25 text console over the one screen: cursor, colours, keys and typed numbers.
#include "platform/console.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_numbers.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "platform/screen.h"

namespace {

constexpr std::size_t longestLine = 126;

// A cursor place that follows the text when the screen scrolls: `row` is the row it had
// after `scrolls` scrolls. Row 26 stands for the place past the last cell of the screen.
struct Place {
  int column;
  int row;
  long scrolls;
};

// A cell overwritten by the echo of a typed character, with what it showed before.
struct EchoedCell {
  Place place;
  TextCell before;
};

struct ConsoleState {
  int textColour = 7;
  int backgroundColour = 0;
  // Writing the last cell of row 25 leaves the cursor past it, at column 1 of a row below the
  // screen, while the screen's cursor stays shown on that last cell. Only the next character
  // or line feed scrolls (the character then goes to column 1 of row 25), so a full bottom row
  // stays in view; a CR changes nothing, and moving the cursor or clearing ends the wait.
  bool pendingWrap = false;
  long scrolls = 0;
  std::optional<int> lookahead;  // a key code taken by keyCodeWaiting, not yet read
  std::string typed;             // the last typed line; its unread rest feeds later reads
  std::size_t nextTyped = 0;
  bool typedForThisRead = false;  // `typed` was asked for by the read under way
  std::vector<EchoedCell> echo;   // the echo of the lines the read under way asked for
  bool hintShown = false;
  long hintScrolls = 0;
  std::array<TextCell, textColumns> underHint{};  // row 25 as it was before the hint
};

ConsoleState console;

std::uint8_t attribute() {
  return static_cast<std::uint8_t>(console.backgroundColour << 4 | console.textColour);
}

bool wrapPending() {
  return console.pendingWrap && screen().cursorColumn == textColumns &&
         screen().cursorRow == textRows;
}

void setCursor(int column, int row) {
  screen().cursorColumn = column;
  screen().cursorRow = row;
  console.pendingWrap = false;
}

Place here() {
  if (wrapPending()) return {1, textRows + 1, console.scrolls};
  return {screen().cursorColumn, screen().cursorRow, console.scrolls};
}

int rowNow(const Place& place) {
  return place.row - static_cast<int>(console.scrolls - place.scrolls);
}

void goTo(const Place& place) {
  const int row = rowNow(place);
  if (row > textRows) {
    setCursor(textColumns, textRows);
    console.pendingWrap = true;
  } else if (row < 1) {
    setCursor(1, 1);  // the place has scrolled off the top
  } else {
    setCursor(place.column, row);
  }
}

void scrollUp() {
  Screen& s = screen();
  std::copy(s.cells.begin() + textColumns, s.cells.end(), s.cells.begin());
  for (int column = 1; column <= textColumns; ++column)
    s.cell(column, textRows) = {' ', attribute()};
  ++console.scrolls;
}

void settlePendingWrap() {
  if (!wrapPending()) return;
  scrollUp();
  setCursor(1, textRows);
}

void putCell(std::uint8_t code) {
  settlePendingWrap();
  Screen& s = screen();
  s.cell(s.cursorColumn, s.cursorRow) = {code, attribute()};
  if (s.cursorColumn < textColumns) {
    ++s.cursorColumn;
  } else if (s.cursorRow < textRows) {
    setCursor(1, s.cursorRow + 1);
  } else {
    console.pendingWrap = true;
  }
}

void carriageReturn() {
  if (wrapPending()) return;  // past the last cell is already column 1 of the row below
  screen().cursorColumn = 1;
}

void lineFeed() {
  settlePendingWrap();
  if (screen().cursorRow == textRows) {
    scrollUp();
  } else {
    ++screen().cursorRow;
  }
}

// Keys

// The next key code, the lookahead first; the end of the keys ends the run.
int takeKeyCode() {
  if (console.lookahead) {
    const int code = *console.lookahead;
    console.lookahead.reset();
    return code;
  }
  // A signal that came while the program computed ends the run before it waits again.
  endRunOnEndingSignal();
  const int code = display().waitKeyCode();
  if (code < 0 || code > 255) endRunWithoutKeys(code, display().whyNoKeys());
  return code;
}

// The refusal hint on row 25

// The row the hint shows on now: row 25, or higher once the screen has scrolled.
int hintRow() { return textRows - static_cast<int>(console.scrolls - console.hintScrolls); }

void takeHintAway() {
  if (!console.hintShown) return;
  console.hintShown = false;
  const int row = hintRow();
  if (row < 1) return;
  for (int column = 1; column <= textColumns; ++column) {
    screen().cell(column, row) = console.underHint[static_cast<std::size_t>(column - 1)];
  }
}

// Writes the hint over row 25 without moving the cursor; the last cell is left alone, as
// writing it through the cursor could scroll.
void showHint(std::string_view utf8) {
  takeHintAway();
  for (int column = 1; column <= textColumns; ++column) {
    console.underHint[static_cast<std::size_t>(column - 1)] = screen().cell(column, textRows);
  }
  console.hintShown = true;
  console.hintScrolls = console.scrolls;
  const std::string hint = utf8ToCp437(utf8);
  for (int column = 1; column < textColumns; ++column) {
    const auto index = static_cast<std::size_t>(column - 1);
    const auto code = static_cast<std::uint8_t>(index < hint.size() ? hint[index] : ' ');
    screen().cell(column, textRows) = {code, attribute()};
  }
}

// Line input

void echoCharacter(std::uint8_t code) {
  settlePendingWrap();
  const Place place = here();
  if (console.hintShown && place.row == hintRow()) takeHintAway();  // typing would mix with it
  console.echo.push_back({place, screen().cell(place.column, place.row)});
  putCell(code);
}

// Takes the last echoed character away: its cell shows again what it showed before, and the
// cursor goes back onto it, also across a wrap.
void unechoLast() {
  const EchoedCell last = console.echo.back();
  console.echo.pop_back();
  const int row = rowNow(last.place);
  if (row >= 1) screen().cell(last.place.column, row) = last.before;
  goTo(last.place);
}

// Reads one line typed with echo at the cursor, up to Enter, into `console.typed`.
void readTypedLine() {
  display().present(screen(), true);
  std::string line;
  for (;;) {
    const int code = takeKeyCode();
    if (code == keyEnter) break;
    if (code == keyWithoutCharacter) {
      takeKeyCode();  // a key without a character: its scan code is not typed either
      continue;
    }
    if (code == keyBackspace || code == keyDelete) {
      if (line.empty()) continue;
      line.pop_back();
      unechoLast();
    } else if (code == keyEscape) {
      if (line.empty()) continue;
      for (; !line.empty(); line.pop_back()) unechoLast();
    } else if (code > 31 && line.size() < longestLine) {
      line += static_cast<char>(code);
      echoCharacter(static_cast<std::uint8_t>(code));
    } else {
      continue;  // another control key, or the line is full
    }
    display().present(screen(), false);
  }
  carriageReturn();
  lineFeed();
  display().present(screen(), false);
  console.typed = std::move(line);
  console.nextTyped = 0;
  console.typedForThisRead = true;
}

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The next run of characters up to a blank, asking for lines while the typed ones are used up.
std::string nextTypedRun() {
  for (;;) {
    while (console.nextTyped < console.typed.size() && isBlank(console.typed[console.nextTyped])) {
      ++console.nextTyped;
    }
    if (console.nextTyped < console.typed.size()) break;
    readTypedLine();
  }
  const std::size_t start = console.nextTyped;
  while (console.nextTyped < console.typed.size() && !isBlank(console.typed[console.nextTyped])) {
    ++console.nextTyped;
  }
  return console.typed.substr(start, console.nextTyped - start);
}

// A refused run takes the rest of its line with it. When the read itself asked for that line,
// its echo goes too, so the prompt reads as before; the hint says what is expected, and the
// next line is typed at the prompt again.
void refuseRun(const Place& prompt, std::string_view hint) {
  console.typed.clear();
  console.nextTyped = 0;
  if (console.typedForThisRead) {
    while (!console.echo.empty()) unechoLast();
  }
  showHint(hint);
  goTo(prompt);
}

template <typename Value>
Value readTypedNumber(std::optional<Value> (*fromText)(std::string_view), std::string_view hint) {
  const Place prompt = here();
  console.echo.clear();
  console.typedForThisRead = false;
  for (;;) {
    const std::string run = nextTypedRun();
    if (const std::optional<Value> value = fromText(run)) {
      takeHintAway();
      console.echo.clear();
      return *value;
    }
    refuseRun(prompt, hint);
  }
}

}  // namespace

void resetConsole() {
  console = ConsoleState{};
  screen().cells.fill(TextCell{' ', attribute()});
  setCursor(1, 1);
}

void clearScreen() {
  screen().cells.fill(TextCell{' ', attribute()});
  setCursor(1, 1);
}

void moveCursor(int column, int row) {
  if (column < 1 || column > textColumns || row < 1 || row > textRows) return;
  setCursor(column, row);
}

void setTextColour(int colour) { console.textColour = colour & 0x0F; }

void setBackgroundColour(int colour) { console.backgroundColour = colour & 0x07; }

void writeText(std::string_view utf8) {
  for (const char byte : utf8ToCp437(utf8)) {
    if (byte == '\r') {
      carriageReturn();
    } else if (byte == '\n') {
      lineFeed();
    } else {
      putCell(static_cast<std::uint8_t>(byte));
    }
  }
}

int readKeyCode() {
  if (!console.lookahead) display().present(screen(), true);
  return takeKeyCode();
}

bool keyCodeWaiting() {
  if (!console.lookahead) {
    display().present(screen(), true);
    console.lookahead = takeKeyCode();
  }
  return true;
}

double readReal() {
  return readTypedNumber<double>(realFromText,
                                 "Valeur refusée : tapez un nombre, par exemple -12.5");
}

std::int16_t readInteger() {
  return readTypedNumber<std::int16_t>(integerFromText,
                                       "Valeur refusée : tapez un entier de -32768 à 32767");
}
