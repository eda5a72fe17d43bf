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
  // The terminal's answer to the primary device attributes query ("ESC [ c"); sixel graphics
  // are used when it lists them.
  void takeDeviceAttributes(std::string_view answer);

  // The bytes that draw the framebuffer of `screen` at the top left of `area`, scaled to fit
  // it with the picture's proportions kept; the cursor is left anywhere.
  std::string render(const Screen& screen, const TerminalArea& area) const;
  // The bytes that take images off the terminal before text is shown again (empty when text
  // written over an image replaces it anyway).
  std::string removalSequence() const;

 private:
  struct Chafa;
  std::unique_ptr<Chafa> chafa;
};
