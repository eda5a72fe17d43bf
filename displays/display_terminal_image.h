// The graphics screen as an image in a terminal: kitty or sixel graphics, else a symbol mosaic.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/screen.h"

// The part of the terminal the image may cover, with the size of a cell in pixels (0 when the
// terminal does not tell).
struct TerminalArea {
  int columns;
  int rows;
  int cellWidth;
  int cellHeight;
};

class TerminalImage {
 public:
  // Picks the richest way of showing images that the environment names (TERM and the like).
  TerminalImage();
  ~TerminalImage();
  TerminalImage(const TerminalImage&) = delete;
  TerminalImage& operator=(const TerminalImage&) = delete;

  // True when the environment names no image protocol, so asking the terminal may find one.
  bool worthAskingTheTerminal() const;
  // What asks the terminal for its graphics: a kitty graphics query, then the primary device
  // attributes ("ESC [ c"), which every terminal answers, last.
  static std::string_view terminalQuery();
  // True once `answer` holds the answer to the device attributes, the query's last.
  static bool answerComplete(std::string_view answer);
  // Takes the terminal's answer to terminalQuery: kitty graphics when it answers the kitty
  // query, else sixel graphics when the device attributes list them. Gives back what else was
  // read meanwhile (keys typed, the device attributes), the kitty answer taken out.
  std::string takeAnswer(std::string_view answer);

  // The bytes that draw the framebuffer of `screen` (in graphics mode) at the top left of `area`,
  // as large as fits with the picture's proportions kept; the cursor is left anywhere.
  std::string render(const Screen& screen, const TerminalArea& area) const;
  // The bytes that take an image off the terminal and blank the whole screen, also beyond the
  // 80×25 cells of text, before text is shown again.
  std::string removalSequence() const;

 private:
  enum class Pixels { none, sixel, kitty };
  std::string renderMosaic(const Screen& screen, const TerminalArea& area) const;

  struct Chafa;
  std::unique_ptr<Chafa> chafa;
  Pixels pixels = Pixels::none;
};
