// The window display on SDL's offscreen video driver: key codes from events, the scaling rule,
// the pixels shown for a text and a graphics screen, the end of a run when the window closes,
// and the refusal to open when no descriptor is left for its wake-up pipe.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/run.h"
#include "displays/display_window.h"
#include "displays/display_window_keys.h"
#include "displays/displays.h"
#include "platform/palette.h"

namespace {

SDL_Event textEvent(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

SDL_Event keyDownEvent(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event windowEvent(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  return event;
}

struct EventCase {
  const char* what;
  SDL_Event event;
  std::vector<int> keyCodes;
};

TEST(WindowEvents, GiveThePcKeyCodes) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const EventCase cases[] = {
      {"typed é", textEvent("é"), {130}},
      {"typed + (AZERTY or keypad)", textEvent("+"), {43}},
      {"typed text of several characters", textEvent("-5"), {45, 53}},
      {"typed € has no code page 437 code", textEvent("€"), {}},
      {"an overlong / is no character",
       textEvent("\xC0\xAF"
                 "a"),
       {'a'}},
      {"an overlong é is no character",
       textEvent("\xE0\x83\xA9"
                 "b"),
       {'b'}},
      {"a surrogate is no character",
       textEvent("\xED\xA0\x80"
                 "c"),
       {'c'}},
      {"Enter", keyDownEvent(SDLK_RETURN), {13}},
      {"keypad Enter", keyDownEvent(SDLK_KP_ENTER), {13}},
      {"Esc", keyDownEvent(SDLK_ESCAPE), {27}},
      {"Backspace", keyDownEvent(SDLK_BACKSPACE), {8}},
      {"Up", keyDownEvent(SDLK_UP), {0, 72}},
      {"F1", keyDownEvent(SDLK_F1), {0, 59}},
      {"F10", keyDownEvent(SDLK_F10), {0, 68}},
      {"Del", keyDownEvent(SDLK_DELETE), {0, 83}},
      {"keypad 8 without Num Lock", keyDownEvent(SDLK_KP_8), {0, 72}},
      {"keypad 8 with Num Lock types through text", keyDownEvent(SDLK_KP_8, KMOD_NUM), {}},
      {"the key-down of a printable key", keyDownEvent(SDLK_a), {}},
      {"the key-down of keypad +", keyDownEvent(SDLK_KP_PLUS), {}},
      {"Ctrl+C", keyDownEvent(SDLK_c, KMOD_LCTRL), {keyInterrupted}},
      {"the window closed", quit, {keyInterrupted}},
      {"Alt+Enter is no key", keyDownEvent(SDLK_RETURN, KMOD_LALT), {}},
  };
  for (const EventCase& c : cases) {
    EXPECT_EQ(meaningOfWindowEvent(c.event).keyCodes, c.keyCodes) << c.what;
  }
  EXPECT_TRUE(meaningOfWindowEvent(keyDownEvent(SDLK_RETURN, KMOD_RALT)).toggleFullScreen);
  EXPECT_FALSE(meaningOfWindowEvent(keyDownEvent(SDLK_RETURN)).toggleFullScreen);
  EXPECT_TRUE(meaningOfWindowEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED)).redraw);
  EXPECT_TRUE(meaningOfWindowEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)).redraw);
  EXPECT_FALSE(meaningOfWindowEvent(windowEvent(SDL_WINDOWEVENT_MOVED)).redraw);
  EXPECT_EQ(meaningOfWindowEvent(windowEvent(SDL_WINDOWEVENT_CLOSE)).keyCodes,
            std::vector<int>{keyInterrupted});
}

// The room is the display's usable area less the window manager's frame (openbox: 2 pixels
// across, 25 down). Whatever the room, the picture fills the first window to its edges.
TEST(WindowScale, FirstWindowTakesTheRoomWithTheWholeFactorPreferred) {
  const struct {
    const char* what;
    int roomWidth, roomHeight;
    PixelSize expected;
  } cases[] = {
      // clang-format off
      {"1366×768 laptop, a frame",                1364, 743, {988, 741}},
      {"1366×768 without a window manager",       1366, 768, {1024, 768}},
      {"1280×720 projector, a frame",             1278, 695, {924, 693}},
      {"1024×768 projector, a frame",             1022, 743, {988, 741}},
      {"1920×1080, a frame: 2× fills 91%",        1918, 1055, {1280, 960}},
      {"1920×1080 without: 2× fills 89%",         1920, 1080, {1280, 960}},
      {"1600×1200: 2× fills 80%",                 1600, 1200, {1280, 960}},
      {"2560×1440, a frame: 2× would fill 68%",   2558, 1415, {1884, 1413}},
      {"2560×1440 without: 3× fits exactly",      2560, 1440, {1920, 1440}},
      {"3840×2160, a frame: 4× fills 90%",        3838, 2135, {2560, 1920}},
      {"800×600: 1× fills 84%",                   798, 575, {640, 480}},
      {"1422×1066: 2× just fits",                 1422, 1066, {1280, 960}},
      {"a room smaller than the screen",          320, 200, {264, 198}},
      // clang-format on
  };
  for (const auto& c : cases) {
    const PixelSize size = firstWindowSize(640, 480, c.roomWidth, c.roomHeight);
    EXPECT_EQ(size, c.expected) << c.what << ": " << size.width << "×" << size.height;
    const WindowPlace place = placeContent(640, 480, size.width, size.height);
    EXPECT_EQ((PixelSize{place.width, place.height}), size) << c.what << ": not filled";
    EXPECT_EQ(place.x + place.y, 0) << c.what;
  }
}

TEST(WindowScale, WholeFactorWhereItFillsWellElseSharpScalingThatFills) {
  const struct {
    int contentWidth, contentHeight, outputWidth, outputHeight;
    WindowPlace expected;
  } cases[] = {
      {640, 480, 1280, 960, {0, 0, 1280, 960, 2}},
      {640, 400, 1280, 960, {0, 80, 1280, 800, 2}},
      {640, 480, 1919, 1000, {319, 20, 1280, 960, 2}},  // 2 of the 2.08 that would fit
      {640, 480, 1920, 1440, {0, 0, 1920, 1440, 3}},
      {640, 480, 640, 480, {0, 0, 640, 480, 1}},
      // A projector's 1024×768 and a laptop's 1366×768: 1.6 from 2× brought down smoothly.
      {640, 480, 1024, 768, {0, 0, 1024, 768, 2, true}},
      {640, 480, 1366, 768, {171, 0, 1024, 768, 2, true}},
      {640, 400, 1366, 768, {69, 0, 1228, 768, 2, true}},
      {640, 480, 1920, 1080, {240, 0, 1440, 1080, 3, true}},  // 2 would fill only 89%
      // Smaller than the screen: all of it, smaller.
      {640, 480, 600, 400, {33, 0, 533, 400, 1, true}},
      {640, 480, 320, 240, {0, 0, 320, 240, 1, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(placeContent(c.contentWidth, c.contentHeight, c.outputWidth, c.outputHeight),
              c.expected)
        << c.contentWidth << "×" << c.contentHeight << " in " << c.outputWidth << "×"
        << c.outputHeight;
  }
}

// Window displays on the offscreen driver, which needs no X server.
void useOffscreenWindows() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The software renderer keeps the presented frame in the window's surface, where it can be
  // read back; a GPU's back buffer is undefined after presenting.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // And that surface in memory: else SDL puts a GL texture under it and loads Mesa, which leaks
  // and is unloaded before the leak check can name it.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

// While it lives, the process may open no more descriptors: the limit is lowered to the lowest
// free one.
class NoDescriptorLeft {
 public:
  NoDescriptorLeft() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowestFree);
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  NoDescriptorLeft(const NoDescriptorLeft&) = delete;
  NoDescriptorLeft& operator=(const NoDescriptorLeft&) = delete;
  ~NoDescriptorLeft() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

// Without its pipe the display's thread could never be told to stop, and closing the display
// would wait for it for ever: the display is refused instead, with the reason.
TEST(WindowDisplayOpening, IsRefusedWhenItsWakePipeCannotBeMade) {
  useOffscreenWindows();
  const NoDescriptorLeft noneLeft;
  std::string whyNot;
  const std::unique_ptr<Display> display = openWindowDisplay(whyNot);
  EXPECT_EQ(display, nullptr);
  EXPECT_EQ(whyNot, std::string("cannot make a pipe to wake the window: ") + std::strerror(EMFILE));
}

class WindowDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useOffscreenWindows();
    std::string whyNot;
    display_ = openWindowDisplay(whyNot);
    if (!display_) GTEST_SKIP() << "the offscreen video driver cannot start: " << whyNot;
    window_ = theWindow();
    ASSERT_NE(window_, nullptr);
  }

  // SDL numbers its windows from 1; the display's window is the only one.
  static SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }

  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

  // The colour at (x, y) of what the window shows.
  Rgb shownPixel(int x, int y) {
    const SDL_Rect one{x, y, 1, 1};
    std::uint8_t rgb[4] = {};
    EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(window_), &one, SDL_PIXELFORMAT_RGB24, rgb,
                                   sizeof rgb),
              0)
        << SDL_GetError();
    return {rgb[0], rgb[1], rgb[2]};
  }

  // The colours of row y of what the window shows, `width` pixels from the left.
  std::vector<Rgb> shownRow(int y, int width) {
    const SDL_Rect row{0, y, width, 1};
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 3);
    EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(window_), &row, SDL_PIXELFORMAT_RGB24,
                                   rgb.data(), width * 3),
              0)
        << SDL_GetError();
    std::vector<Rgb> colours;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
      colours.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    }
    return colours;
  }

  // The window resized, and the change taken in by the display.
  void resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    push(keyDownEvent(SDLK_RETURN));
    EXPECT_EQ(display_->waitKeyCode(), 13);
  }

  std::unique_ptr<Display> display_;
  SDL_Window* window_ = nullptr;
};

TEST_F(WindowDisplayTest, KeysComeOnceAndInOrder) {
  push(textEvent("é"));
  push(textEvent("+"));
  push(keyDownEvent(SDLK_RETURN));
  push(keyDownEvent(SDLK_UP));
  push(keyDownEvent(SDLK_o));  // a printable key: its key-down, then its text
  push(textEvent("o"));
  push(keyDownEvent(SDLK_F1));
  push(keyDownEvent(SDLK_ESCAPE));
  for (int expected : {130, 43, 13, 0, 72, int{'o'}, 0, 59, 27}) {
    EXPECT_EQ(display_->waitKeyCode(), expected);
  }
}

// The display only reports the interruption; the run's end is decided by the program.
TEST_F(WindowDisplayTest, CtrlCIsReportedAsAnInterruption) {
  push(keyDownEvent(SDLK_c, KMOD_LCTRL));
  EXPECT_EQ(display_->waitKeyCode(), keyInterrupted);
}

// SDL_QUIT: the window closed, or SIGINT in the launching terminal.
TEST_F(WindowDisplayTest, QuitEventEndsTheRunWith130) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  const RunOutcome outcome = runOnDisplay(*display_);
  EXPECT_EQ(outcome.status, 130);
  EXPECT_EQ(outcome.message, "roteval: run interrupted");
}

TEST_F(WindowDisplayTest, AnEarlyEndKeepsItsMessageShownUntilAKey) {
  auto screen = std::make_unique<Screen>();
  push(keyDownEvent(SDLK_RETURN));
  display_->finish(*screen);  // a blank screen, as normal ends leave it: closes at once
  push(keyDownEvent(SDLK_ESCAPE));
  EXPECT_EQ(display_->waitKeyCode(), 13);

  screen->cell(1, 1).code = 'R';  // "Runtime error ..."
  display_->finish(*screen);      // takes the Esc
  push(keyDownEvent(SDLK_BACKSPACE));
  EXPECT_EQ(display_->waitKeyCode(), 8);
}

// After a resize to 1400×1000 both modes are shown at 2×, centred: graphics at (60, 20),
// text (640×400) at (60, 100).
TEST_F(WindowDisplayTest, ShowsBothModesScaledAndCentred) {
  resize(1400, 1000);

  auto screen = std::make_unique<Screen>();
  screen->mode = ScreenMode::graphics;
  screen->pixel(100, 50) = 14;
  display_->present(*screen, true);
  EXPECT_EQ(shownPixel(60 + 200, 20 + 100), vgaPalette[14]);
  EXPECT_EQ(shownPixel(60 + 201, 20 + 101), vgaPalette[14]);
  EXPECT_EQ(shownPixel(60 + 202, 20 + 100), vgaPalette[0]);
  EXPECT_EQ(shownPixel(59, 500), vgaPalette[0]);  // the black border

  screen->mode = ScreenMode::text;
  screen->cell(3, 2) = TextCell{' ', 0x1E};  // yellow on blue
  screen->cursorColumn = 10;
  screen->cursorRow = 5;
  display_->present(*screen, true);
  const int cellLeft = 60 + 2 * 8 * 2;
  const int cellTop = 100 + 1 * 16 * 2;
  EXPECT_EQ(shownPixel(cellLeft, cellTop), vgaPalette[1]);
  EXPECT_EQ(shownPixel(cellLeft + 15, cellTop + 31), vgaPalette[1]);
  EXPECT_EQ(shownPixel(cellLeft + 16, cellTop), vgaPalette[0]);
  EXPECT_EQ(shownPixel(60, 99), vgaPalette[0]);  // above the text screen: the letterbox
  // The cursor, an underline in the cell's foreground at the bottom of its cell.
  EXPECT_EQ(shownPixel(60 + 9 * 16 + 4, 100 + 5 * 32 - 1), vgaPalette[7]);
  EXPECT_EQ(shownPixel(60 + 9 * 16 + 4, 100 + 4 * 32), vgaPalette[0]);
}

// The graphics screen of these tests: blue left of column 320, yellow from it, and a white
// line one pixel wide at column 100.
std::unique_ptr<Screen> halvesAndALine() {
  auto screen = std::make_unique<Screen>();
  screen->mode = ScreenMode::graphics;
  for (int y = 0; y < graphicsHeight; ++y) {
    for (int x = 0; x < graphicsWidth; ++x) screen->pixel(x, y) = x < 320 ? 1 : 14;
    screen->pixel(100, y) = 15;
  }
  return screen;
}

// 1024×768, as on a projector: the screen fills the window at 1.6, each screen pixel 1.6
// output pixels; colours blend only at a pixel's edges, at most one output pixel wide.
TEST_F(WindowDisplayTest, SharpScalingFillsTheWindowBlendingOnlyEdges) {
  resize(1024, 768);
  display_->present(*halvesAndALine(), true);
  for (const int y : {0, 400, 767}) {
    const std::vector<Rgb> row = shownRow(y, 1024);
    ASSERT_EQ(row.size(), 1024U);
    // Screen column 320 starts at 512 exactly; the line covers 160 to 161.6, so 161 blends.
    for (int x = 0; x < 1024; ++x) {
      const Rgb expected = x == 160 ? vgaPalette[15] : x < 512 ? vgaPalette[1] : vgaPalette[14];
      if (x == 161) continue;
      ASSERT_EQ(row[x], expected) << "pixel (" << x << ", " << y << ")";
    }
    EXPECT_NE(row[161], vgaPalette[1]) << "row " << y << ": the line's softened edge";
    EXPECT_NE(row[161], vgaPalette[15]) << "row " << y;
  }
}

// A window smaller than the screen shows all of it, smaller, never a part of it.
TEST_F(WindowDisplayTest, ASmallWindowShowsTheWholeScreenSmaller) {
  resize(320, 240);
  display_->present(*halvesAndALine(), true);
  for (const int y : {0, 120, 239}) {
    const std::vector<Rgb> row = shownRow(y, 320);
    EXPECT_EQ(row[2], vgaPalette[1]) << "row " << y;
    EXPECT_EQ(row[157], vgaPalette[1]) << "row " << y;
    EXPECT_EQ(row[162], vgaPalette[14]) << "row " << y;
    EXPECT_EQ(row[319], vgaPalette[14]) << "row " << y;
    // The line, half as wide as a window pixel, still shows.
    EXPECT_GT(row[50].r + row[51].r, 2 * vgaPalette[1].r) << "row " << y;
  }
}

}  // namespace
