// A screen as an image in a terminal: kitty or sixel pictures of our own encoding
// (displays/pixel_picture.h) where the terminal has them, else a mosaic of Unicode symbols in
// colour through chafa.
#include "displays/display_terminal_image.h"

#include <chafa.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/screen_image.h"

namespace {

// When the terminal does not tell its cell size: a cell about twice as tall as wide.
constexpr int usualCellWidth = 10;
constexpr int usualCellHeight = 20;

// The kitty graphics query: a 1×1 picture that a kitty terminal answers with "_Gi=31;OK"
// and does not show; other terminals drop it.
constexpr std::string_view kittyQuery = "\x1B_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1B\\";
// XTSMGRAPHICS, read the sixel geometry: "ESC [ ? 2 ; 0 ; width ; height S".
constexpr std::string_view sixelGeometryQuery = "\x1B[?2;1S";
// The size of a cell in pixels: "ESC [ 6 ; height ; width t", for the terminals whose kernel
// size leaves the pixels out (tmux before 3.3, some terminals); a pane's cells are those of the
// terminal outside tmux.
constexpr std::string_view cellSizeQuery = "\x1B[16t";
constexpr std::string_view deviceAttributesQuery = "\x1B[c";
constexpr std::string_view kittyAnswerStart = "Gi=31;";
// Removes every kitty picture and what it covered, without an answer.
constexpr std::string_view kittyRemoval = "\x1B_Ga=d,d=A,q=2\x1B\\";
constexpr std::string_view stringTerminator = "\x1B\\";

struct ChafaReleaser {
  void operator()(ChafaTermInfo* info) const { chafa_term_info_unref(info); }
  void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
  void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
  void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
};
template <typename T>
using ChafaPointer = std::unique_ptr<T, ChafaReleaser>;

ChafaCanvasMode canvasModeOf(const ChafaTermInfo* info) {
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) {
    return CHAFA_CANVAS_MODE_TRUECOLOR;
  }
  // The 240 colours leave out the 16 that users often change in their terminal's settings.
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) {
    return CHAFA_CANVAS_MODE_INDEXED_240;
  }
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16)) {
    return CHAFA_CANVAS_MODE_INDEXED_16;
  }
  return CHAFA_CANVAS_MODE_INDEXED_8;
}

// Every symbol chafa knows that takes one cell and that common terminal fonts have: half
// blocks alone are too coarse for the thin lines of the drawing. The symbols of legacy
// computing (sextants, wedges) and the technical scan lines (⎺⎻⎼⎽) are left out because most
// fonts still lack them, and letters and digits because they would read as text in the picture.
ChafaPointer<ChafaSymbolMap> mosaicSymbols() {
  ChafaPointer<ChafaSymbolMap> map(chafa_symbol_map_new());
  chafa_symbol_map_add_by_tags(map.get(), CHAFA_SYMBOL_TAG_ALL);
  chafa_symbol_map_remove_by_tags(
      map.get(), static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_BAD |
                                              CHAFA_SYMBOL_TAG_LEGACY | CHAFA_SYMBOL_TAG_SEXTANT |
                                              CHAFA_SYMBOL_TAG_WEDGE | CHAFA_SYMBOL_TAG_ALNUM |
                                              CHAFA_SYMBOL_TAG_LATIN | CHAFA_SYMBOL_TAG_TECHNICAL));
  return map;
}

// The value of `name` in `environment`, or null.
const char* variableOf(char** environment, std::string_view name) {
  for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=') {
      return *entry + name.size() + 1;
    }
  }
  return nullptr;
}

bool isSet(char** environment, std::string_view name) {
  const char* value = variableOf(environment, name);
  return value != nullptr && *value != '\0';
}

// "62;4;22" as its numbers; nothing when it holds anything else.
std::vector<int> numbersOf(std::string_view text) {
  std::vector<int> numbers;
  for (;;) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{}) return {};
    numbers.push_back(number);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.empty()) return numbers;
    if (text.front() != ';') return {};
    text.remove_prefix(1);
  }
}

// One escape sequence at the start of `bytes`: a CSI sequence ("ESC [", its parameters, its
// final byte) or a string ("ESC _", "ESC P", "ESC ]" up to "ESC \"). `parameters` and
// `finalByte` tell what it says; the result is its length, 0 when it is unfinished or none.
std::size_t sequenceAt(std::string_view bytes, std::string_view& parameters, char& finalByte) {
  if (bytes.size() < 2 || bytes[0] != '\x1B') return 0;
  if (bytes[1] == '[') {
    std::size_t end = 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    if (end == bytes.size() || bytes[end] < 0x40 || bytes[end] > 0x7E) return 0;
    parameters = bytes.substr(2, end - 2);
    finalByte = bytes[end];
    return end + 1;
  }
  if (bytes[1] == '_' || bytes[1] == 'P' || bytes[1] == ']') {
    const std::size_t end = bytes.find(stringTerminator, 2);
    if (end == std::string_view::npos) return 0;
    parameters = bytes.substr(2, end - 2);
    finalByte = bytes[1];
    return end + stringTerminator.size();
  }
  return 0;
}

// What the terminal said, answer by answer.
struct Answers {
  bool deviceAttributes = false;
  bool sixel = false;
  bool kitty = false;
  std::optional<PictureSize> sixelGeometry;
  std::optional<PictureSize> cellSize;
};

// Takes `parameters` and `finalByte` for one of the answers to the query; false when they
// are none of them.
bool takeOneAnswer(std::string_view parameters, char finalByte, Answers& answers) {
  if (finalByte == '_' && parameters.starts_with(kittyAnswerStart)) {
    answers.kitty = answers.kitty || parameters.ends_with(";OK");
    return true;
  }
  if (finalByte == 'c' && parameters.starts_with('?')) {
    const std::vector<int> numbers = numbersOf(parameters.substr(1));
    answers.deviceAttributes = true;
    answers.sixel = std::find(numbers.begin(), numbers.end(), 4) != numbers.end();
    return true;
  }
  if (finalByte == 'S' && parameters.starts_with("?2;")) {
    // Item 2 (the sixel geometry), status 0 (done), then width and height.
    const std::vector<int> numbers = numbersOf(parameters.substr(1));
    if (numbers.size() == 4 && numbers[1] == 0 && numbers[2] > 0 && numbers[3] > 0) {
      answers.sixelGeometry = PictureSize{numbers[2], numbers[3]};
    }
    return true;
  }
  if (finalByte == 't' && parameters.starts_with("6;")) {
    const std::vector<int> numbers = numbersOf(parameters);
    if (numbers.size() == 3 && numbers[1] > 0 && numbers[2] > 0) {
      answers.cellSize = PictureSize{numbers[2], numbers[1]};
    }
    return true;
  }
  return false;
}

// Cursor to (column, row), 1-based.
std::string cursorTo(int column, int row) {
  return "\x1B[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

struct TerminalImage::Chafa {
  ChafaPointer<ChafaTermInfo> info;
  ChafaPointer<ChafaSymbolMap> symbols = mosaicSymbols();
};

TerminalImage::TerminalImage(char** environment) : chafa(std::make_unique<Chafa>()) {
  // A mosaic of at most a few thousand cells is work for one thread: chafa's pool of one thread
  // a core spends more CPU handing out its rows than it saves.
  chafa_set_n_threads(1);
  chafa->info.reset(chafa_term_db_detect(chafa_term_db_get_default(), environment));
  const char* termValue = variableOf(environment, "TERM");
  const std::string_view term = termValue != nullptr ? termValue : "";
  noGraphics = term == "linux" || term == "dumb";
  // tmux sets TMUX in its panes; a TERM of its kind without it is a tmux further off (through
  // ssh). GNU screen names itself by STY.
  gnuScreen = !isSet(environment, "TMUX") && isSet(environment, "STY");
  tmux = !gnuScreen &&
         (isSet(environment, "TMUX") || term.starts_with("tmux") || term.starts_with("screen"));
  if (tmux || gnuScreen) return;
  if (chafa_term_info_have_seq(chafa->info.get(), CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    pixels = Pixels::kitty;
  } else if (chafa_term_info_have_seq(chafa->info.get(), CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    pixels = Pixels::sixel;
  }
}

TerminalImage::~TerminalImage() = default;

bool TerminalImage::worthAskingTheTerminal() const { return !noGraphics && !gnuScreen; }

std::string TerminalImage::terminalQuery() const {
  std::string query;
  for (const std::string_view part :
       {kittyQuery, sixelGeometryQuery, cellSizeQuery, deviceAttributesQuery}) {
    query += pastTmux(part);
  }
  return query;
}

bool TerminalImage::answerComplete(std::string_view answer) {
  for (std::size_t at = answer.find('\x1B'); at != std::string_view::npos;
       at = answer.find('\x1B', at + 1)) {
    std::string_view parameters;
    char finalByte = 0;
    if (sequenceAt(answer.substr(at), parameters, finalByte) > 0 && finalByte == 'c' &&
        parameters.starts_with('?')) {
      return true;
    }
  }
  return false;
}

std::string TerminalImage::takeAnswer(std::string_view answer) {
  Answers answers;
  std::string rest;
  while (!answer.empty()) {
    std::string_view parameters;
    char finalByte = 0;
    const std::size_t length = sequenceAt(answer, parameters, finalByte);
    if (length > 0 && takeOneAnswer(parameters, finalByte, answers)) {
      answer.remove_prefix(length);
      continue;
    }
    // A key (maybe of an escape sequence of its own): kept, up to the next escape.
    const std::size_t next = answer.find('\x1B', 1);
    const std::size_t kept = next == std::string_view::npos ? answer.size() : next;
    rest += answer.substr(0, kept);
    answer.remove_prefix(kept);
  }
  // Under tmux an answer comes only through its passthrough, which shows that it passes
  // pictures on too.
  if (tmux && !answers.deviceAttributes) return rest;
  if (pixels == Pixels::none && answers.kitty) {
    pixels = Pixels::kitty;
  } else if (pixels == Pixels::none && answers.sixel) {
    pixels = Pixels::sixel;
  }
  if (answers.sixelGeometry) sixelLimit = *answers.sixelGeometry;
  if (answers.cellSize) answeredCell = *answers.cellSize;
  return rest;
}

PictureSize TerminalImage::largestPicture() const {
  if (pixels == Pixels::sixel) return sixelLimit;
  return {INT_MAX, INT_MAX};
}

std::string_view TerminalImage::syncBeforePicture() {
  // tmux answers the device attributes itself once it has read what came before.
  static const std::string sync = cursorTo(1, 1) + std::string(deviceAttributesQuery);
  return sync;
}

PictureSize TerminalImage::cellOf(const TerminalArea& area) const {
  if (area.cellWidth > 0 && area.cellHeight > 0) return {area.cellWidth, area.cellHeight};
  if (answeredCell) return *answeredCell;
  return {usualCellWidth, usualCellHeight};
}

std::string TerminalImage::pastTmux(std::string_view sequence) const {
  if (!tmux) return std::string(sequence);
  // tmux passes on what is between "ESC P tmux;" and "ESC \\", each ESC in it doubled.
  std::string wrapped = "\x1BPtmux;";
  wrapped.reserve(sequence.size() + 16);
  for (const char byte : sequence) {
    if (byte == '\x1B') wrapped += '\x1B';
    wrapped += byte;
  }
  return wrapped + std::string(stringTerminator);
}

std::string TerminalImage::render(const Screen& screen, const TerminalArea& area) const {
  if (pixels == Pixels::none) return renderMosaic(screen, area);
  const auto [cellWidth, cellHeight] = cellOf(area);
  // A picture that reaches the last row would scroll the screen: it keeps off it.
  const PictureSize largest = largestPicture();
  const PictureSize available{std::min(std::max(area.columns, 1) * cellWidth, largest.width),
                              std::min(std::max(area.rows - 1, 1) * cellHeight, largest.height)};
  PaletteImage image = renderScreenIndices(screen, screen.mode == ScreenMode::text);
  const PictureSize size = pictureSizeWithin(available, {image.width, image.height});
  const Picture picture = pictureAt(std::move(image), size);
  if (pixels == Pixels::kitty) {
    return cursorTo(1, 1) + pastTmux(std::string(kittyRemoval) + kittyPicture(picture));
  }
  return cursorTo(1, 1) + pastTmux(sixelPicture(picture));
}

std::string TerminalImage::renderMosaic(const Screen& screen, const TerminalArea& area) const {
  const auto [cellWidth, cellHeight] = cellOf(area);
  const double rowsPerColumn = static_cast<double>(cellWidth) * graphicsHeight /
                               (static_cast<double>(cellHeight) * graphicsWidth);
  int columns = std::max(1, area.columns);
  int rows = static_cast<int>(std::lround(columns * rowsPerColumn));
  if (rows > area.rows) {
    rows = std::max(1, area.rows);
    columns = std::clamp(static_cast<int>(std::lround(rows / rowsPerColumn)), 1, columns);
  }
  rows = std::max(1, rows);

  ChafaPointer<ChafaCanvasConfig> config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.get(), columns, rows);
  chafa_canvas_config_set_cell_geometry(config.get(), cellWidth, cellHeight);
  chafa_canvas_config_set_pixel_mode(config.get(), CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(config.get(), canvasModeOf(chafa->info.get()));
  chafa_canvas_config_set_symbol_map(config.get(), chafa->symbols.get());
  // The picture is in 16 flat colours: no dithering, no contrast stretching. A cell takes the
  // median colour of its pixels, which is a thin line's own colour where the average would
  // darken it with the black around it (the legend's colours must match the arrows). Half the
  // work factor costs little in the choice of symbols and a tenth of the time.
  chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
  chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
  chafa_canvas_config_set_work_factor(config.get(), 0.5f);
  ChafaPointer<ChafaCanvas> canvas(chafa_canvas_new(config.get()));
  const PixelImage rgb = renderScreen(screen, false, PixelFormat::rgb);
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGB8, rgb.bytes.data(), rgb.width,
                               rgb.height, rgb.width * 3);
  GString* printed = chafa_canvas_print(canvas.get(), chafa->info.get());
  const std::string_view text(printed->str, printed->len);

  // Each row of the mosaic is placed where it belongs, whatever chafa ends its lines with.
  std::string bytes;
  int row = 1;
  for (std::size_t start = 0; start <= text.size() && row <= rows; ++row) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    bytes += cursorTo(1, row);
    bytes += text.substr(start, end - start);
    start = end + 1;
  }
  g_string_free(printed, TRUE);
  return bytes + "\x1B[0m";
}

std::string TerminalImage::removalSequence() const {
  // Kitty keeps its pictures above the text until they are deleted; sixel pictures and mosaic
  // cells go with the erasing of the whole screen, which ncurses, knowing nothing of them,
  // might not ask for where it believes the cells blank.
  const std::string_view erase = "\x1B[0m\x1B[H\x1B[2J";
  return pixels == Pixels::kitty ? pastTmux(kittyRemoval) + std::string(erase) : std::string(erase);
}
