// The window display over SDL2.
// Implements: one resizable window titled "ROTEVAL" for both modes (text 640×400 from the 8×16
//   font with its cursor, graphics 640×480), scaled to the window as displays/window_scaling.h
//   says, centred on black; drawn by SDL's software renderer, which a 640×480 picture needs no
//   more than and which starts far lighter than OpenGL; Alt+Enter for desktop full screen; typed
//   characters through SDL text input in the user's keyboard layout; Enter, Esc, Backspace, Tab and
//   the keys without a character as the old PC gave them; redraws when the window's contents are
//   lost or resized; closing the window, Ctrl+C in it and SIGINT in the launching terminal end the
//   run (130); a run that ends on a message (a report that cannot be written) keeps the window open
//   on it until a key is pressed, since a desktop user never sees standard error.
// Does not implement: a blinking cursor (the display sleeps between keys), other windows,
//   input methods' composition (only committed text counts), the mouse.
#include "displays/display_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "displays/display_window_keys.h"
#include "displays/displays.h"
#include "displays/window_output_size.h"
#include "displays/window_sharp_copy.h"
#include "platform/screen_image.h"

namespace {

bool windowOpen = false;  // SDL has one video subsystem per process

// Nine tenths of the usable area leave room for the window's frame and the desktop's panels.
constexpr int usablePart = 9;
constexpr int usableWhole = 10;

class WindowDisplay : public Display {
 public:
  WindowDisplay(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
      : window_(window),
        renderer_(renderer),
        texture_(texture),
        sharp_(std::make_unique<SharpCopy>(renderer)) {}
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;
  ~WindowDisplay() override;

  void present(const Screen& screen, bool programWaits) override;
  int waitKeyCode() override;
  void finish(const Screen& screen) override;

 private:
  void waitForAnyKey();
  void redraw();
  void handle(const SDL_Event& event);
  void toggleFullScreen();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;  // graphicsWidth × graphicsHeight; a text image uses its top rows
  std::unique_ptr<SharpCopy> sharp_;
  int contentHeight_ = textImageHeight;
  bool presented_ = false;  // the texture holds nothing before the first screen
  std::deque<int> keys_;
  bool interrupted_ = false;
};

// Normal ends leave a cleared text screen; an early end writes its message on it.
bool showsText(const Screen& screen) {
  return screen.mode == ScreenMode::text &&
         std::any_of(screen.cells.begin(), screen.cells.end(),
                     [](const TextCell& cell) { return cell.code != ' ' && cell.code != 0; });
}

WindowDisplay::~WindowDisplay() {
  sharp_.reset();
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
  windowOpen = false;
}

void WindowDisplay::present(const Screen& screen, bool /*programWaits*/) {
  const RgbImage image = renderScreen(screen, screen.mode == ScreenMode::text);
  const SDL_Rect area{0, 0, image.width, image.height};
  SDL_UpdateTexture(texture_, &area, image.rgb.data(), image.width * 3);
  contentHeight_ = image.height;
  presented_ = true;
  redraw();
}

void WindowDisplay::redraw() {
  const OutputSize output = windowOutputSize(window_, renderer_);
  const WindowPlace place =
      placeContent(graphicsWidth, contentHeight_, output.width, output.height);
  const SDL_Rect source{0, 0, graphicsWidth, contentHeight_};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (presented_) sharp_->copy(texture_, source, place);
  SDL_RenderPresent(renderer_);
}

int WindowDisplay::waitKeyCode() {
  while (keys_.empty()) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) return keyInputEnded;  // SDL's event queue is gone
    handle(event);
  }
  const int code = keys_.front();
  keys_.pop_front();
  if (code == keyInterrupted) interrupted_ = true;
  return code;
}

void WindowDisplay::finish(const Screen& screen) {
  present(screen, true);
  if (!interrupted_ && showsText(screen)) waitForAnyKey();
}

// Any key, closing the window or Ctrl+C; nothing is thrown, the run is already over.
void WindowDisplay::waitForAnyKey() {
  while (keys_.empty()) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) return;
    handle(event);
  }
  keys_.pop_front();
}

void WindowDisplay::handle(const SDL_Event& event) {
  const WindowEventMeaning meaning = meaningOfWindowEvent(event);
  keys_.insert(keys_.end(), meaning.keyCodes.begin(), meaning.keyCodes.end());
  if (meaning.toggleFullScreen) toggleFullScreen();
  if (meaning.redraw) redraw();
}

void WindowDisplay::toggleFullScreen() {
  const bool fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

// What went wrong, for the one line main prints; SDL is shut down again.
std::unique_ptr<Display> refuse(std::string_view what, std::string& whyNot) {
  whyNot = std::string(what) + ": " + SDL_GetError();
  SDL_Quit();
  return nullptr;
}

bool environmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The video drivers of the graphical session. Left to itself SDL would go on to drivers that
// draw into memory, where a window would wait for keys nobody can type; SDL_VIDEODRIVER in
// the environment still names any driver (the tests use the offscreen one).
const char* sessionVideoDrivers() {
  return environmentHas("WAYLAND_DISPLAY") ? "wayland,x11" : "x11";
}

// The first window size: the largest whole multiple of the graphics screen that fits the
// display the window opens on.
int firstScaleFactor() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return startScaleFactor(graphicsWidth, graphicsHeight, usable.w, usable.h);
}

}  // namespace

int startScaleFactor(int contentWidth, int contentHeight, int usableWidth, int usableHeight) {
  const int factor = std::min(usableWidth * usablePart / (contentWidth * usableWhole),
                              usableHeight * usablePart / (contentHeight * usableWhole));
  return std::max(factor, 1);
}

std::unique_ptr<Display> openWindowDisplay(std::string& whyNot) {
  if (windowOpen) {
    whyNot = "a window display is already open";
    return nullptr;
  }
  if (!environmentHas("DISPLAY") && !environmentHas("WAYLAND_DISPLAY") &&
      !environmentHas("SDL_VIDEODRIVER")) {
    whyNot = "cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, sessionVideoDrivers());
  // A program that waits for keys must not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's pixels in memory, not in an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return refuse("cannot start SDL video", whyNot);

  const int factor = firstScaleFactor();
  SDL_Window* window = SDL_CreateWindow("ROTEVAL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        graphicsWidth * factor, graphicsHeight * factor,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return refuse("cannot make the window", whyNot);
  SDL_SetWindowMinimumSize(window, graphicsWidth / 2, graphicsHeight / 2);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    SDL_DestroyWindow(window);
    return refuse("cannot draw in the window", whyNot);
  }
  SDL_Texture* texture = SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, graphicsWidth, graphicsHeight);
  if (texture == nullptr) {
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return refuse("cannot make the window's image", whyNot);
  }
  SDL_StartTextInput();
  windowOpen = true;
  return std::make_unique<WindowDisplay>(window, renderer, texture);
}
