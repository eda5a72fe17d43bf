// The window display over SDL2.
// Implements: one resizable window titled "ROTEVAL" for both modes (text 640×400 from the 8×16
//   font with its cursor, graphics 640×480), opening as large as the display's usable area and
//   the window manager's frame allow, scaled to the window as displays/window_scaling.h says,
//   centred on black; drawn by SDL's software renderer, which a 640×480 picture needs no
//   more than and which starts far lighter than OpenGL; Alt+Enter for desktop full screen; typed
//   characters through SDL text input in the user's keyboard layout; Enter, Esc, Backspace, Tab and
//   the keys without a character as the old PC gave them; redraws when the window's contents are
//   lost or resized; closing the window, Ctrl+C in it and SIGINT in the launching terminal end the
//   run (130); an ending signal (platform/ending_signals.h) wakes the wait and answers
//   keySignalled; a lost X connection ends the process at once, and an X error (the window
//   destroyed by another client) answers keyDisplayLost (see display_window_x11.h); a run that ends
//   on a message (a report that cannot be written) keeps the window open on it until a key is
//   pressed, since a desktop user never sees standard error.
// Does not implement: a blinking cursor (the display sleeps between keys), other windows,
//   input methods' composition (only committed text counts), the mouse.
#include "displays/display_window.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "displays/display_window_keys.h"
#include "displays/display_window_x11.h"
#include "displays/displays.h"
#include "displays/window_output_size.h"
#include "displays/window_sharp_copy.h"
#include "platform/ending_signals.h"
#include "platform/file_descriptor.h"
#include "platform/screen_image.h"

namespace {

bool windowOpen = false;  // SDL has one video subsystem per process

// The SDL objects, each destroyed by its own function.
struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, TextureDeleter>;

// SDL's video subsystem once SDL_Init succeeded, shut down again by the last thing destroyed.
class SdlVideo {
 public:
  SdlVideo() = default;
  SdlVideo(SdlVideo&& other) noexcept : started_(std::exchange(other.started_, false)) {}
  SdlVideo& operator=(SdlVideo&&) = delete;
  ~SdlVideo() {
    if (started_) SDL_Quit();
  }

 private:
  bool started_ = true;
};

// The two ends of the pipe that wakes the thread below.
struct WakePipe {
  FileDescriptor read;
  FileDescriptor write;
};

// Without its pipe the thread could not be told to stop, and closing the display would wait for
// it for ever: no pipe, no display. Made before SDL starts, so that a failure has nothing to undo.
std::optional<WakePipe> openWakePipe(std::string& whyNot) {
  std::array<int, 2> ends{-1, -1};
  if (pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    whyNot = std::string("cannot make a pipe to wake the window: ") + std::strerror(errno);
    return std::nullopt;
  }
  return WakePipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// SDL_WaitEvent sleeps through signals: a thread of its own waits for an ending signal, or for
// a byte on its pipe (an X error, or the display closing), and wakes SDL with an event.
class WakeThread {
 public:
  explicit WakeThread(WakePipe pipe);
  WakeThread(const WakeThread&) = delete;
  WakeThread& operator=(const WakeThread&) = delete;
  ~WakeThread();
  // Written to by the X error handler.
  int wakeFd() const { return wakeWrite_.get(); }

 private:
  void run();

  FileDescriptor wakeRead_;
  FileDescriptor wakeWrite_;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

WakeThread::WakeThread(WakePipe pipe)
    : wakeRead_(std::move(pipe.read)), wakeWrite_(std::move(pipe.write)) {
  // Every signal stays with the program's thread, whose blocked calls they cut.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  thread_ = std::thread([this] { run(); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

WakeThread::~WakeThread() {
  stopping_.store(true);
  const char byte = 'q';
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite_.get(), &byte, 1);
  thread_.join();
}

void WakeThread::run() {
  bool signalTold = false;
  for (;;) {
    std::array<pollfd, 2> waits{
        {{wakeRead_.get(), POLLIN, 0}, {signalTold ? -1 : endingSignalFd(), POLLIN, 0}}};
    if (poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) return;
    if (stopping_.load()) return;
    if (waits[1].revents != 0) signalTold = true;
    std::array<char, 16> bytes{};
    while (::read(wakeRead_.get(), bytes.data(), bytes.size()) > 0) {
    }
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  }
}

class WindowDisplay : public Display {
 public:
  WindowDisplay(SdlVideo video, WindowHandle window, RendererHandle renderer, TextureHandle texture,
                WakePipe wakePipe)
      : video_(std::move(video)),
        window_(std::move(window)),
        renderer_(std::move(renderer)),
        texture_(std::move(texture)),
        sharp_(std::make_unique<SharpCopy>(renderer_.get())),
        wake_(std::move(wakePipe)) {
    catchX11Errors(wake_.wakeFd());
  }
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;
  ~WindowDisplay() override { windowOpen = false; }

  void present(const Screen& screen, bool programWaits) override;
  int waitKeyCode() override;
  std::string whyNoKeys() const override { return x11Failure(); }
  void finish(const Screen& screen) override;

 private:
  // Why no key will come, once it is known: a signal or a lost window; else 0.
  int endOfKeys() const;
  void waitForAnyKey();
  void redraw();
  void keepWithinDesktop();
  void handle(const SDL_Event& event);
  void toggleFullScreen();

  // Destroyed bottom up: the thread, the sharp copy's texture, the texture, the renderer, the
  // window, SDL.
  SdlVideo video_;
  WindowHandle window_;
  RendererHandle renderer_;
  TextureHandle texture_;  // graphicsWidth × graphicsHeight; a text image uses its top rows
  std::unique_ptr<SharpCopy> sharp_;
  WakeThread wake_;
  int contentHeight_ = textImageHeight;
  bool presented_ = false;  // the texture holds nothing before the first screen
  std::deque<int> keys_;
  bool interrupted_ = false;
  SDL_Rect desktop_{0, 0, 0, 0};  // as the window manager was last told it
};

// Normal ends leave a cleared text screen; an early end writes its message on it.
bool showsText(const Screen& screen) {
  return screen.mode == ScreenMode::text &&
         std::any_of(screen.cells.begin(), screen.cells.end(),
                     [](const TextCell& cell) { return cell.code != ' ' && cell.code != 0; });
}

void WindowDisplay::present(const Screen& screen, bool /*programWaits*/) {
  const PixelImage image = renderScreen(screen, screen.mode == ScreenMode::text, PixelFormat::rgb);
  const SDL_Rect area{0, 0, image.width, image.height};
  SDL_UpdateTexture(texture_.get(), &area, image.bytes.data(), image.width * 3);
  contentHeight_ = image.height;
  presented_ = true;
  redraw();
}

// The rectangle that holds every display: no window shows more than it.
SDL_Rect desktopBounds() {
  SDL_Rect desktop{0, 0, 0, 0};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) SDL_UnionRect(&desktop, &bounds, &desktop);
  }
  return desktop;
}

// The window made width × height and moved, as little as it takes, onto the desktop.
void bringOntoDesktop(SDL_Window* window, const SDL_Rect& desktop, int width, int height) {
  // Full screen keeps no size of its own: SDL would only note the one asked for.
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window, 0);
  }
  SDL_SetWindowSize(window, width, height);
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_SetWindowPosition(window, std::clamp(x, desktop.x, desktop.x + desktop.w - width),
                        std::clamp(y, desktop.y, desktop.y + desktop.h - height));
}

// SDL keeps the window's pixels in memory at the window's size, and an X server without a
// window manager lets any program make the window 20000×20000 (1.6 GB of shared memory and
// seconds a frame): there a window larger than the desktop is brought back to it, and onto it,
// before anything is drawn. The window manager, when there is one, is told the largest size
// too, so that a person cannot drag the window past it. Displays may come and go (a projector
// plugged in): the desktop is asked at each frame. Elsewhere (Wayland, SDL's offscreen windows)
// only the program sizes its window.
void WindowDisplay::keepWithinDesktop() {
  if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return;
  const SDL_Rect desktop = desktopBounds();
  if (SDL_RectEmpty(&desktop)) return;
  if (desktop.w != desktop_.w || desktop.h != desktop_.h) {
    SDL_SetWindowMaximumSize(window_.get(), desktop.w, desktop.h);
    desktop_ = desktop;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  if (width <= desktop.w && height <= desktop.h) return;
  bringOntoDesktop(window_.get(), desktop, std::min(width, desktop.w), std::min(height, desktop.h));
}

void WindowDisplay::redraw() {
  keepWithinDesktop();
  const OutputSize output = windowOutputSize(window_.get(), renderer_.get());
  const WindowPlace place =
      placeContent(graphicsWidth, contentHeight_, output.width, output.height);
  const SDL_Rect source{0, 0, graphicsWidth, contentHeight_};
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  if (presented_) sharp_->copy(texture_.get(), source, place);
  SDL_RenderPresent(renderer_.get());
}

int WindowDisplay::endOfKeys() const {
  if (const int signalNumber = endingSignal(); signalNumber != 0) {
    return keySignalled(signalNumber);
  }
  return x11Failure().empty() ? 0 : keyDisplayLost;
}

// A key typed before a signal came is taken first, as the other displays do.
int WindowDisplay::waitKeyCode() {
  while (keys_.empty()) {
    SDL_Event event;
    while (keys_.empty() && SDL_PollEvent(&event) != 0) handle(event);
    if (!keys_.empty()) break;
    if (const int end = endOfKeys(); end != 0) return end;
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

// Any key, closing the window, Ctrl+C or a signal; nothing is thrown, the run is already over.
void WindowDisplay::waitForAnyKey() {
  while (keys_.empty()) {
    if (endOfKeys() != 0) return;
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
  const bool fullScreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

// What went wrong, for the one line main prints.
std::unique_ptr<Display> refuse(std::string_view what, std::string& whyNot) {
  whyNot = std::string(what) + ": " + SDL_GetError();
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

// The frame a window manager puts around the window.
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The window's frame once it is shown: the window manager sets it before it shows the window,
// and SDL reads it from the events that come with that. None without a window manager.
std::optional<WindowFrame> frameOf(SDL_Window* window) {
  SDL_PumpEvents();
  WindowFrame frame;
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
      frame.top + frame.left + frame.bottom + frame.right == 0) {
    return std::nullopt;
  }
  return frame;
}

// The window's first size and place: as firstWindowSize says in the display's usable area (the
// desktop's panels left out) less the frame, centred there; 640×480 in the middle of the display
// when SDL does not know its usable area.
SDL_Rect firstPlace(int displayIndex, const WindowFrame& frame) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0) {
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
            graphicsWidth, graphicsHeight};
  }
  const int roomWidth = usable.w - frame.left - frame.right;
  const int roomHeight = usable.h - frame.top - frame.bottom;
  const PixelSize size = firstWindowSize(graphicsWidth, graphicsHeight, roomWidth, roomHeight);
  return {usable.x + frame.left + (roomWidth - size.width) / 2,
          usable.y + frame.top + (roomHeight - size.height) / 2, size.width, size.height};
}

// The window opens sized for a display without a frame; once shown, its frame is known and
// the window is fitted again with it, so that its title bar stays on the screen.
void fitFirstWindowToItsFrame(SDL_Window* window) {
  const std::optional<WindowFrame> frame = frameOf(window);
  if (!frame) return;
  const SDL_Rect place = firstPlace(std::max(SDL_GetWindowDisplayIndex(window), 0), *frame);
  SDL_SetWindowSize(window, place.w, place.h);
  SDL_SetWindowPosition(window, place.x, place.y);
}

}  // namespace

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
  std::optional<WakePipe> wakePipe = openWakePipe(whyNot);
  if (!wakePipe) return nullptr;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, sessionVideoDrivers());
  // A program that waits for keys must not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's pixels in memory, not in an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SIGINT and SIGTERM are the program's (platform/ending_signals.h), not a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Before SDL starts: SDL passes the X errors on to the handlers it found, and puts them back
  // when it ends, before its last requests.
  catchX11Errors(-1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    whyNot = std::string("cannot start SDL video: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SdlVideo video;

  const SDL_Rect place = firstPlace(0, {});
  WindowHandle window(SDL_CreateWindow("ROTEVAL", place.x, place.y, place.w, place.h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) return refuse("cannot make the window", whyNot);
  SDL_SetWindowMinimumSize(window.get(), graphicsWidth / 2, graphicsHeight / 2);
  fitFirstWindowToItsFrame(window.get());
  RendererHandle renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) return refuse("cannot draw in the window", whyNot);
  TextureHandle texture(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB24,
                                          SDL_TEXTUREACCESS_STREAMING, graphicsWidth,
                                          graphicsHeight));
  if (!texture) return refuse("cannot make the window's image", whyNot);
  SDL_StartTextInput();
  windowOpen = true;
  return std::make_unique<WindowDisplay>(std::move(video), std::move(window), std::move(renderer),
                                         std::move(texture), std::move(*wakePipe));
}
