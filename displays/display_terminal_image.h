// A screen as an image in a terminal: kitty or sixel graphics, else a symbol mosaic.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "displays/pixel_picture.h"
#include "platform/screen.h"

// The part of the terminal the image may cover, with the size of a cell in pixels (0 when the
// terminal does not tell).
struct TerminalArea {
  int columns;
  int rows;
  int cellWidth;
  int cellHeight;
};

// xterm's largest sixel picture unless told otherwise (its maxGraphicSize); a larger one it
// drops whole, and the screen stays black.
inline constexpr PictureSize usualLargestSixelPicture{1000, 1000};

class TerminalImage {
 public:
  // Picks the richest way of showing images that `environment` names (environ's form: TERM and
  // the like, a null at the end). Under tmux or GNU screen it names none: what the terminal
  // outside them can do is asked through tmux, and a picture sent past them unwrapped would
  // be taken for the pane's title.
  explicit TerminalImage(char** environment);
  ~TerminalImage();
  TerminalImage(const TerminalImage&) = delete;
  TerminalImage& operator=(const TerminalImage&) = delete;

  // True unless the terminal cannot be asked: the Linux console, a dumb terminal, GNU screen
  // (which would print the query of a terminal beyond it).
  bool worthAskingTheTerminal() const;
  // What asks the terminal for its graphics: a kitty graphics query, the largest sixel picture
  // (XTSMGRAPHICS), the size of a cell in pixels, then the primary device attributes
  // ("ESC [ c"), which every terminal answers, last. Under tmux each goes through tmux's
  // passthrough, which tmux drops unless allow-passthrough is on.
  std::string terminalQuery() const;
  // True once `answer` holds the answer to the device attributes, the query's last.
  static bool answerComplete(std::string_view answer);
  // Takes the terminal's answer to terminalQuery: kitty graphics when it answers the kitty
  // query, else sixel graphics when the device attributes list them (under tmux, only when an
  // answer came through it at all). Gives back what else was read meanwhile (keys typed), the
  // answers taken out.
  std::string takeAnswer(std::string_view answer);

  // True when pictures of pixels are shown (kitty or sixel), false for the mosaic.
  bool showsPictures() const { return pixels != Pixels::none; }
  // True when pictures go past tmux to the terminal outside it. They are drawn at that
  // terminal's cursor, which tmux moves to the pane's own only once it has drawn what came
  // before: syncBeforePicture, whose answer is to be awaited first, asks for that.
  bool passesThroughTmux() const { return showsPictures() && tmux; }
  static std::string_view syncBeforePicture();

  // The bytes that draw `screen` at the top left of `area` (cellOf gives its cells' size), as
  // large as fits with the picture's proportions kept: graphics screens always, text screens where
  // pictures are shown (the 640×400 of the 80×25 cells with their cursor, for a terminal too small
  // for the cells); the cursor is left anywhere.
  std::string render(const Screen& screen, const TerminalArea& area) const;
  // The bytes that take an image off the terminal and blank the whole screen, also beyond the
  // 80×25 cells of text, before text is shown again.
  std::string removalSequence() const;

 private:
  enum class Pixels { none, sixel, kitty };
  std::string renderMosaic(const Screen& screen, const TerminalArea& area) const;
  // The largest picture the terminal takes: for sixel what it said, else xterm's default; for
  // kitty the window alone limits it.
  PictureSize largestPicture() const;
  // The size of `area`'s cells in pixels: as the kernel tells it, else as the terminal
  // answered, else a usual one.
  PictureSize cellOf(const TerminalArea& area) const;
  // `sequence` as the terminal outside tmux is to get it.
  std::string pastTmux(std::string_view sequence) const;

  struct Chafa;
  std::unique_ptr<Chafa> chafa;
  Pixels pixels = Pixels::none;
  bool tmux = false;
  bool gnuScreen = false;
  bool noGraphics = false;  // the Linux console, a dumb terminal
  PictureSize sixelLimit = usualLargestSixelPicture;
  std::optional<PictureSize> answeredCell;
};
