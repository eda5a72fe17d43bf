// The terminal display, through ncursesw and chafa.
//
// Implements:
// - text screens as the 80×25 cells at the terminal's top left, code page 437 shown as
//   Unicode, the 16 colours (bold for the bright ones on a terminal of 8), the cursor;
// - graphics screens as an image scaled to the terminal: kitty or sixel graphics where the
//   terminal has them (named by the environment, or found by asking the terminal, also past
//   tmux when its passthrough is allowed), no larger than the terminal takes, else a mosaic of
//   Unicode symbols;
// - on a terminal with kitty or sixel graphics that is too small for the 80×25 cells, text
//   screens as the same picture the window shows;
// - keys read from the tty and decoded by TerminalKeyDecoder; Ctrl+C ends the run;
// - an ending signal (platform/ending_signals.h) as keySignalled, a hung-up terminal as
//   keyDisplayLost;
// - resizes (the screen is drawn again; below 80×25, without pictures, a line asks for a
//   larger terminal);
// - the terminal left as it was found after a normal end, an early end, a signal or a crash
//   (see display_terminal_guard.h).
// Does not implement: the PC's blinking (blink shows as the terminal's blink attribute, if
// any); mouse input; more than one display at a time; a terminal that cannot place the cursor
// (TERM=dumb), which is refused.
#include "displays/display_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "displays/display_terminal_guard.h"
#include "displays/display_terminal_image.h"
#include "displays/displays.h"
#include "displays/terminal_keys.h"
#include "platform/cp437.h"
#include "platform/ending_signals.h"
#include "platform/file_descriptor.h"

extern char** environ;

// ncurses last: its macros (such as `erase`, `clear`, `move`) are kept away from the others.
#include <ncurses.h>

namespace {

// How long to wait for the terminal's answer to the device attributes query, and for tmux's
// before a picture.
constexpr int deviceAttributesWaitMilliseconds = 150;
constexpr const char* tooSmallMessage = "Agrandissez le terminal à 80 × 25 au moins";

// A write that fails means that the terminal is gone; the next read says so.
void writeToTerminal(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes); }

// Whether the terminal has sent bytes not read yet.
bool keysReady() {
  pollfd terminal{STDIN_FILENO, POLLIN, 0};
  return poll(&terminal, 1, 0) > 0;
}

// A terminfo string, or empty when the terminal has none.
std::string terminfoString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Characters beyond ASCII need a UTF-8 locale; a program started without any locale (C or
// POSIX) gets the UTF-8 one that every terminal of today speaks.
bool useUtf8Locale(std::string& whyNot) {
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const bool noLocale =
      current == nullptr || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0;
  if (noLocale && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr &&
      std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
    return true;
  }
  whyNot = "the terminal display needs a UTF-8 locale (LANG or LC_ALL)";
  return false;
}

enum class Showing { nothing, text, textPicture, graphics, tooSmall };

class TerminalDisplay final : public Display {
 public:
  explicit TerminalDisplay(SCREEN* terminalScreen) : curses(terminalScreen), image(environ) {}
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void setUp();
  void present(const Screen& screen, bool programWaits) override;
  int waitKeyCode() override;
  std::string whyNoKeys() const override { return "terminal hung up"; }
  void finish(const Screen& screen) override;

 private:
  void askForPictures();
  std::string readAnswer(bool (*complete)(std::string_view));
  bool cellsFit() const { return COLS >= textColumns && LINES >= textRows; }
  bool textAsPicture() const;
  void show();
  void showText();
  void showPicture();
  void showTooSmall();
  void leaveImage();
  short pairOf(int foreground, int background);
  void takeResize();
  void readTerminal();

  SCREEN* curses;
  TerminalImage image;
  // The last screen shown; a picture is kept only once the program waits on it.
  std::unique_ptr<Screen> last = std::make_unique<Screen>();
  Showing showing = Showing::nothing;
  bool imageOnTerminal = false;  // bytes written past ncurses since it last drew everything
  bool pictureBehind = false;    // a text screen shown as a picture is older than `last`
  int colours = 0;
  std::array<short, 128> pairs{};  // colour pair of each background << 4 | foreground; 0: none
  short pairsUsed = 0;
  TerminalKeyDecoder decoder;
  std::deque<int> keys;
  bool hungUp = false;
};

// A terminal that an ending signal found taking nothing is given up: ncurses's endwin then
// writes nothing, and releaseTerminal writes the restore sequence, bounded.
TerminalDisplay::~TerminalDisplay() {
  const bool givenUp = terminalOutputGivenUp();
  beginTerminalOutput();
  if (imageOnTerminal && !givenUp) writeToTerminal(image.removalSequence());
  endwin();
  endTerminalOutput();
  delscreen(curses);
  releaseTerminal();
}

void TerminalDisplay::setUp() {
  raw();  // Ctrl+C comes as a byte, not as a signal
  noecho();
  nonl();
  typeahead(-1);  // ncurses must not read the keys that the display reads itself
  if (has_colors()) {
    start_color();
    // Colour pair 0 is the PC's light grey on black.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    colours = COLORS;
  }
  if (image.worthAskingTheTerminal()) askForPictures();
  setTerminalRestoreSequence(image.removalSequence() + terminfoString("sgr0") +
                             terminfoString("cnorm") + terminfoString("rmcup"));
}

// The terminal's answer is read here; whatever else was typed meanwhile goes to the decoder.
void TerminalDisplay::askForPictures() {
  beginTerminalOutput();
  writeToTerminal(image.terminalQuery());
  endTerminalOutput();
  const std::string answer = readAnswer(TerminalImage::answerComplete);
  std::vector<int> codes;
  decoder.feed(image.takeAnswer(answer), codes);
  keys.insert(keys.end(), codes.begin(), codes.end());
}

// What the terminal sends until `complete` holds of it, or nothing comes for a moment (a
// terminal that does not answer is not waited for long).
std::string TerminalDisplay::readAnswer(bool (*complete)(std::string_view)) {
  std::string answer;
  std::array<char, 256> bytes{};
  pollfd terminal{STDIN_FILENO, POLLIN, 0};
  while (!complete(answer) && poll(&terminal, 1, deviceAttributesWaitMilliseconds) > 0) {
    const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count <= 0) break;
    answer.append(bytes.data(), static_cast<std::size_t>(count));
  }
  return answer;
}

bool TerminalDisplay::textAsPicture() const {
  return last->mode == ScreenMode::text && !cellsFit() && image.showsPictures();
}

void TerminalDisplay::present(const Screen& screen, bool programWaits) {
  if (screen.mode == ScreenMode::graphics) {
    // A picture is drawn in many small steps; converting each one is not worth it.
    if (!programWaits) return;
    if (showing == Showing::graphics && sameVisibleScreen(*last, screen)) return;
  } else if (showing == Showing::textPicture && !pictureBehind &&
             sameVisibleScreen(*last, screen) && last->cursorColumn == screen.cursorColumn &&
             last->cursorRow == screen.cursorRow) {
    return;
  }
  keepVisibleScreen(screen, *last);
  // A text screen shown as a picture is drawn once no key is left to take, not at each echo or
  // question of keys typed ahead: waitKeyCode draws it before it blocks.
  if (textAsPicture()) {
    pictureBehind = true;
    return;
  }
  show();
}

void TerminalDisplay::finish(const Screen& screen) {
  present(screen, true);
  if (pictureBehind) show();
}

// Once an ending signal came nothing is drawn: the run is ending, and a terminal that nobody
// reads must not hold it.
void TerminalDisplay::show() {
  if (endingSignal() != 0) return;
  pictureBehind = false;
  beginTerminalOutput();
  if (last->mode == ScreenMode::text && cellsFit()) {
    showText();
  } else if (cellsFit() || image.showsPictures()) {
    showPicture();
  } else {
    showTooSmall();
  }
  endTerminalOutput();
}

// Before ncurses draws again over an image, the terminal is cleared and ncurses forgets what
// it thought was there.
void TerminalDisplay::leaveImage() {
  if (!imageOnTerminal) return;
  writeToTerminal(image.removalSequence());
  clearok(curscr, TRUE);
  imageOnTerminal = false;
}

void TerminalDisplay::showText() {
  leaveImage();
  for (int row = 1; row <= textRows; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      const TextCell& cell = last->cell(column, row);
      const int foreground = cell.attribute & 0x0F;
      const int background = (cell.attribute >> 4) & 0x07;
      attr_t attributes = (cell.attribute & 0x80) != 0 ? A_BLINK : A_NORMAL;
      short pair = 0;
      if (colours > 0) {
        if (terminalForeground(foreground, colours).bold) attributes |= A_BOLD;
        pair = pairOf(foreground, background);
      } else if (foreground >= 8) {
        attributes |= A_BOLD;
      }
      const std::array<wchar_t, 2> character{static_cast<wchar_t>(cp437ToUnicode(cell.code)),
                                             L'\0'};
      cchar_t shown{};
      setcchar(&shown, character.data(), attributes, pair, nullptr);
      mvadd_wch(row - 1, column - 1, &shown);
    }
  }
  move(std::clamp(last->cursorRow, 1, textRows) - 1,
       std::clamp(last->cursorColumn, 1, textColumns) - 1);
  curs_set(1);
  refresh();
  showing = Showing::text;
}

short TerminalDisplay::pairOf(int foreground, int background) {
  const std::size_t index = static_cast<std::size_t>(background << 4 | foreground);
  if (pairs[index] != 0 || (foreground == 7 && background == 0)) return pairs[index];
  if (pairsUsed + 1 >= COLOR_PAIRS) return 0;  // none left: the PC's grey on black
  ++pairsUsed;
  init_pair(pairsUsed, static_cast<short>(terminalForeground(foreground, colours).ansi),
            static_cast<short>(terminalBackground(background, colours).ansi));
  pairs[index] = pairsUsed;
  return pairsUsed;
}

// A graphics screen, or a text screen as a picture; a picture of the other kind goes first,
// since the new one may not cover it.
void TerminalDisplay::showPicture() {
  const Showing kind = last->mode == ScreenMode::text ? Showing::textPicture : Showing::graphics;
  if (showing != kind) {
    leaveImage();
    clearok(curscr, TRUE);
    erase();
    curs_set(0);
    refresh();
  }
  winsize size{};
  ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
  const TerminalArea area{COLS, LINES, size.ws_col > 0 ? size.ws_xpixel / size.ws_col : 0,
                          size.ws_row > 0 ? size.ws_ypixel / size.ws_row : 0};
  if (image.passesThroughTmux()) {
    writeToTerminal(TerminalImage::syncBeforePicture());
    std::vector<int> codes;
    decoder.feed(readAnswer(TerminalImage::answerComplete), codes);
    keys.insert(keys.end(), codes.begin(), codes.end());
  }
  writeToTerminal(image.render(*last, area));
  imageOnTerminal = true;
  showing = kind;
}

void TerminalDisplay::showTooSmall() {
  leaveImage();
  erase();
  mvaddstr(0, 0, tooSmallMessage);
  curs_set(0);
  refresh();
  showing = Showing::tooSmall;
}

void TerminalDisplay::takeResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  showing = Showing::nothing;
  show();
}

// Keys typed before a signal came are taken first; once one came, the wait does not block.
int TerminalDisplay::waitKeyCode() {
  for (;;) {
    if (!keys.empty()) {
      const int code = keys.front();
      keys.pop_front();
      return code;
    }
    if (takeTerminalResize()) {
      takeResize();
      continue;
    }
    if (hungUp) return keyDisplayLost;
    // Keys typed ahead are taken before a picture left behind is drawn.
    if (pictureBehind && !decoder.waitsForMore() && endingSignal() == 0 && !keysReady()) {
      show();
      continue;
    }
    std::array<pollfd, 3> waits{{{STDIN_FILENO, POLLIN, 0},
                                 {terminalResizeFd(), POLLIN, 0},
                                 {endingSignalFd(), POLLIN, 0}}};
    const int signalNumber = endingSignal();
    const int timeout = signalNumber != 0        ? 0
                        : decoder.waitsForMore() ? terminalEscDelayMilliseconds
                                                 : -1;
    const int ready = poll(waits.data(), waits.size(), timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0 && waits[0].revents != 0) {
      readTerminal();
      continue;
    }
    if (signalNumber != 0) return keySignalled(signalNumber);
    std::vector<int> codes;
    if (ready == 0) decoder.noMoreBytesForNow(codes);
    if (ready < 0) hungUp = true;
    keys.insert(keys.end(), codes.begin(), codes.end());
  }
}

// In raw mode no key ends the input: a read that finds the end or fails means that the
// terminal hung up.
void TerminalDisplay::readTerminal() {
  std::array<char, 256> bytes{};
  const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  std::vector<int> codes;
  if (count <= 0) {
    // A held Esc still counts, then no more keys come.
    decoder.noMoreBytesForNow(codes);
    hungUp = true;
  } else {
    decoder.feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)), codes);
  }
  keys.insert(keys.end(), codes.begin(), codes.end());
}

// ncurses starts on a terminal that cannot move its cursor, then shows nothing usable.
bool placesTheCursor() { return !terminfoString("cup").empty(); }

}  // namespace

std::unique_ptr<Display> openTerminalDisplay(std::string& whyNot) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    whyNot = "standard input and output are not a terminal";
    return nullptr;
  }
  if (!useUtf8Locale(whyNot)) return nullptr;
  // The signals are caught before ncurses starts, so that it leaves them to us.
  if (!guardTerminal(STDIN_FILENO, whyNot)) return nullptr;
  const char* term = std::getenv("TERM");
  SCREEN* curses = newterm(nullptr, stdout, stdin);
  if (curses == nullptr) {
    releaseTerminal();
    whyNot = std::string("cannot start the terminal of type \"") + (term ? term : "") + "\"";
    return nullptr;
  }
  if (!placesTheCursor()) {
    endwin();
    delscreen(curses);
    releaseTerminal();
    whyNot =
        std::string("the terminal of type \"") + (term ? term : "") + "\" cannot place the cursor";
    return nullptr;
  }
  auto display = std::make_unique<TerminalDisplay>(curses);
  display->setUp();
  return display;
}
