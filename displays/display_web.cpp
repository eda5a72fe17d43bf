// The display of the web page: the canvas and the keys are the page's (web/roteval_library.js).
#include "displays/display_web.h"

#include <emscripten.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "displays/screen_words.h"
#include "displays/web_keys.h"
#include "platform/palette.h"
#include "platform/screen_image.h"

extern "C" {
// Draws the pixels (four bytes each: red, green, blue, 255) into the canvas and places the
// cursor (column and row from 1, no cursor when column is 0) in its colour 0xRRGGBB over them.
void roteval_web_present(const std::uint8_t* rgba, int width, int height, int cursorColumn,
                         int cursorRow, int cursorColour);
// Gives the page the words of the screen just drawn (screenWords, UTF-8), for its text beside
// the canvas.
void roteval_web_screen_words(const char* utf8);
// Suspends the program until the page has queued a key or stopped the run.
void roteval_web_wait();
}

namespace {

// Keys typed before the program asks for them, in order; the page fills it between waits.
std::deque<int> pendingKeys;
bool stopRequested = false;

// The screen as last presented, not yet drawn into the canvas. The page paints only once the
// program has suspended or ended: a screen presented while the program runs on (the echo of
// keys already queued, a whole form typed ahead) would be replaced before anyone could see it,
// so only the last one is drawn, when the program is about to suspend or has finished.
std::optional<Screen> unshownScreen;

int colourValue(Rgb colour) { return colour.r << 16 | colour.g << 8 | colour.b; }

// The canvas holds the screen as the snapshots do; the cursor is drawn over it by the page.
void drawIntoCanvas(const Screen& screen) {
  static PixelImage canvas;  // its room kept from one screen to the next
  paletteImageToPixels(renderScreenIndices(screen, false), PixelFormat::rgba, canvas);
  const bool text = screen.mode == ScreenMode::text;
  const int foreground = screen.cell(screen.cursorColumn, screen.cursorRow).attribute & 0x0F;
  roteval_web_present(canvas.bytes.data(), canvas.width, canvas.height,
                      text ? screen.cursorColumn : 0, screen.cursorRow,
                      colourValue(vgaPalette[static_cast<std::size_t>(foreground)]));
}

void drawUnshownScreen() {
  if (!unshownScreen) return;
  drawIntoCanvas(*unshownScreen);
  roteval_web_screen_words(screenWords(*unshownScreen).c_str());
  unshownScreen.reset();
}

}  // namespace

WebDisplay::WebDisplay() {
  stopRequested = false;
  unshownScreen.reset();
}

void WebDisplay::present(const Screen& screen, bool /*programWaits*/) {
  if (!unshownScreen) unshownScreen.emplace();
  keepVisibleScreen(screen, *unshownScreen);
}

int WebDisplay::waitKeyCode() {
  while (pendingKeys.empty() && !stopRequested) {
    drawUnshownScreen();
    roteval_web_wait();
  }
  if (stopRequested) return keyInterrupted;
  const int code = pendingKeys.front();
  pendingKeys.pop_front();
  return code;
}

void WebDisplay::finish(const Screen& screen) {
  present(screen, true);
  drawUnshownScreen();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int roteval_web_key(const char* key, int ctrl, int alt, int meta) {
  const std::vector<int> codes = webKeyCodes(WebKey{key, ctrl != 0, alt != 0, meta != 0});
  pendingKeys.insert(pendingKeys.end(), codes.begin(), codes.end());
  return static_cast<int>(codes.size());
}

EMSCRIPTEN_KEEPALIVE void roteval_web_type_code(int code) { pendingKeys.push_back(code & 0xFF); }

EMSCRIPTEN_KEEPALIVE void roteval_web_stop() {
  pendingKeys.clear();
  stopRequested = true;
}
}
