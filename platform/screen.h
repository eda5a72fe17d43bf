// The emulated PC's screen: 80×25 text cells or a 640×480 framebuffer, the one source of truth
// for what a person sees. Displays read it; the console and the graphics device write it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int textColumns = 80;
inline constexpr int textRows = 25;
inline constexpr int graphicsWidth = 640;
inline constexpr int graphicsHeight = 480;

enum class ScreenMode { text, graphics };

// A text cell: a code page 437 code and a colour attribute (background << 4 | foreground).
struct TextCell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const TextCell&) const = default;
};

struct Screen {
  ScreenMode mode = ScreenMode::text;
  std::array<TextCell, textColumns * textRows> cells{};               // row-major, row 1 first
  int cursorColumn = 1;                                               // 1-based
  int cursorRow = 1;                                                  // 1-based
  std::array<std::uint8_t, graphicsWidth * graphicsHeight> pixels{};  // palette indices 0..15

  TextCell& cell(int column, int row) { return cells[(row - 1) * textColumns + (column - 1)]; }
  const TextCell& cell(int column, int row) const {
    return cells[(row - 1) * textColumns + (column - 1)];
  }
  std::uint8_t& pixel(int x, int y) { return pixels[y * graphicsWidth + x]; }
  std::uint8_t pixel(int x, int y) const { return pixels[y * graphicsWidth + x]; }
};

// The one screen of the run. noexcept, as everything that is called for each character or
// pixel: in the web page a call that may throw costs a round trip through JavaScript.
Screen& screen() noexcept;

// True when a person would see no difference between the two screens: the same mode, and the
// same cells of a text screen or pixels of a graphics screen. The cursor does not count, as the
// snapshots do not show it.
bool sameVisibleScreen(const Screen& a, const Screen& b);
// Copies into `kept` what a display shows of `screen`: its mode, its cells and cursor, and its
// framebuffer in graphics mode only, so that a text screen's 300 kB of pixels stay behind. The
// displays keep the screen they last showed with it.
void keepVisibleScreen(const Screen& screen, Screen& kept);
