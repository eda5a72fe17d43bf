// The graphics screen as an image in a terminal: kitty or sixel pictures of our own encoding
// (displays/pixel_picture.h) where the terminal has them, else a mosaic of Unicode symbols in
// colour through chafa.
#include "displays/display_terminal_image.h"

#include <chafa.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "displays/pixel_picture.h"
#include "platform/screen_image.h"

extern char** environ;

namespace {

// When the terminal does not tell its cell size: a cell about twice as tall as wide.
constexpr int usualCellWidth = 10;
constexpr int usualCellHeight = 20;

// The kitty graphics query: a 1×1 picture that a kitty terminal answers with "_Gi=31;OK"
// and does not show; other terminals drop it.
constexpr std::string_view kittyQuery = "\x1B_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1B\\";
constexpr std::string_view deviceAttributesQuery = "\x1B[c";
constexpr std::string_view kittyAnswerStart = "\x1B_Gi=31;";
// Removes every kitty picture and what it covered, without an answer.
constexpr std::string_view kittyRemoval = "\x1B_Ga=d,d=A,q=2\x1B\\";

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

// The device attributes' list of numbers between "ESC [ ?" and "c", such as "62;4;22": does
// one of them say 4 (sixel graphics)?
bool listsSixels(std::string_view answer) {
  const std::size_t start = answer.find("\x1B[?");
  if (start == std::string_view::npos) return false;
  const std::size_t end = answer.find('c', start);
  if (end == std::string_view::npos) return false;
  std::string_view numbers = answer.substr(start + 3, end - start - 3);
  while (!numbers.empty()) {
    const std::size_t semicolon = numbers.find(';');
    if (numbers.substr(0, semicolon) == "4") return true;
    if (semicolon == std::string_view::npos) break;
    numbers.remove_prefix(semicolon + 1);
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

TerminalImage::TerminalImage() : chafa(std::make_unique<Chafa>()) {
  // A mosaic of at most a few thousand cells is work for one thread: chafa's pool of one thread
  // a core spends more CPU handing out its rows than it saves.
  chafa_set_n_threads(1);
  chafa->info.reset(chafa_term_db_detect(chafa_term_db_get_default(), environ));
  if (chafa_term_info_have_seq(chafa->info.get(), CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    pixels = Pixels::kitty;
  } else if (chafa_term_info_have_seq(chafa->info.get(), CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    pixels = Pixels::sixel;
  }
}

TerminalImage::~TerminalImage() = default;

bool TerminalImage::worthAskingTheTerminal() const { return pixels == Pixels::none; }

std::string_view TerminalImage::terminalQuery() {
  static const std::string query = std::string(kittyQuery) + std::string(deviceAttributesQuery);
  return query;
}

bool TerminalImage::answerComplete(std::string_view answer) {
  const std::size_t start = answer.find("\x1B[?");
  return start != std::string_view::npos && answer.find('c', start) != std::string_view::npos;
}

std::string TerminalImage::takeAnswer(std::string_view answer) {
  std::string rest;
  bool kitty = false;
  for (;;) {
    const std::size_t start = answer.find(kittyAnswerStart);
    const std::size_t end = start == std::string_view::npos ? start : answer.find("\x1B\\", start);
    if (end == std::string_view::npos) break;
    kitty = kitty || answer.substr(start, end - start).ends_with(";OK");
    rest += answer.substr(0, start);
    answer.remove_prefix(end + 2);
  }
  rest += answer;
  if (pixels == Pixels::none && kitty) {
    pixels = Pixels::kitty;
  } else if (pixels == Pixels::none && listsSixels(rest)) {
    pixels = Pixels::sixel;
  }
  return rest;
}

std::string TerminalImage::render(const Screen& screen, const TerminalArea& area) const {
  if (pixels == Pixels::none) return renderMosaic(screen, area);
  const int cellWidth = area.cellWidth > 0 ? area.cellWidth : usualCellWidth;
  const int cellHeight = area.cellHeight > 0 ? area.cellHeight : usualCellHeight;
  // A picture that reaches the last row would scroll the screen: it keeps off it.
  const PictureSize size = pictureSizeWithin(
      {std::max(area.columns, 1) * cellWidth, std::max(area.rows - 1, 1) * cellHeight});
  if (pixels == Pixels::kitty) {
    return std::string(kittyRemoval) + cursorTo(1, 1) + kittyPicture(screen, size);
  }
  return cursorTo(1, 1) + sixelPicture(screen, size);
}

std::string TerminalImage::renderMosaic(const Screen& screen, const TerminalArea& area) const {
  const int cellWidth = area.cellWidth > 0 ? area.cellWidth : usualCellWidth;
  const int cellHeight = area.cellHeight > 0 ? area.cellHeight : usualCellHeight;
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
  return pixels == Pixels::kitty ? std::string(kittyRemoval) + std::string(erase)
                                 : std::string(erase);
}
