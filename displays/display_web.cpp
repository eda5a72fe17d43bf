// The display of the web page: the canvas and the keys are the page's (web/roteval_library.js).
#include "displays/display_web.h"

#include <emscripten.h>

#include <cstdint>
#include <deque>

#include "displays/web_keys.h"
#include "platform/palette.h"
#include "platform/screen_image.h"

extern "C" {
// Draws the pixels into the canvas and places the cursor (column and row from 1, no cursor
// when column is 0) in its colour 0xRRGGBB over them.
void roteval_web_present(const std::uint8_t* rgb, int width, int height, int cursorColumn,
                         int cursorRow, int cursorColour);
// Suspends the program until the page has queued a key or stopped the run.
void roteval_web_wait();
}

namespace {

// Keys typed before the program asks for them, in order; the page fills it between waits.
std::deque<int> pendingKeys;
bool stopRequested = false;

int colourValue(Rgb colour) { return colour.r << 16 | colour.g << 8 | colour.b; }

}  // namespace

WebDisplay::WebDisplay() { stopRequested = false; }

// The canvas holds the screen as the snapshots do; the cursor is drawn over it by the page.
void WebDisplay::present(const Screen& screen, bool /*programWaits*/) {
  const RgbImage image = renderScreen(screen, false);
  const bool text = screen.mode == ScreenMode::text;
  const int foreground = screen.cell(screen.cursorColumn, screen.cursorRow).attribute & 0x0F;
  roteval_web_present(image.rgb.data(), image.width, image.height, text ? screen.cursorColumn : 0,
                      screen.cursorRow,
                      colourValue(vgaPalette[static_cast<std::size_t>(foreground)]));
}

int WebDisplay::waitKeyCode() {
  while (pendingKeys.empty() && !stopRequested) roteval_web_wait();
  if (stopRequested) return keyInterrupted;
  const int code = pendingKeys.front();
  pendingKeys.pop_front();
  return code;
}

void WebDisplay::finish(const Screen& screen) { present(screen, true); }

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
