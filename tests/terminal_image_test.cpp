// What the terminal display asks a terminal about its graphics and what picture it then sends:
// never larger than the terminal takes (xterm drops a sixel picture beyond its
// maxGraphicSize), and under tmux nothing but what goes whole through tmux's passthrough.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "displays/display_terminal_image.h"
#include "platform/screen.h"

namespace {

// An environment of environ's form.
class Environment {
 public:
  explicit Environment(std::vector<std::string> variables) : variables_(std::move(variables)) {
    for (std::string& variable : variables_) pointers_.push_back(variable.data());
    pointers_.push_back(nullptr);
  }
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> variables_;
  std::vector<char*> pointers_;
};

const std::vector<std::string> xterm{"TERM=xterm-256color"};
const std::vector<std::string> tmux{"TERM=tmux-256color", "TMUX=/tmp/tmux-1000/default,77,0"};

constexpr std::string_view sixelDeviceAttributes = "\x1B[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view plainDeviceAttributes = "\x1B[?62;22c";
constexpr std::string_view kittyOk = "\x1B_Gi=31;OK\x1B\\";

Screen graphicsScreen() {
  Screen screen;
  screen.mode = ScreenMode::graphics;
  return screen;
}

// The width and height of a sixel picture's raster attributes ("1;1;width;height).
PictureSize sixelSize(std::string_view bytes) {
  const std::size_t start = bytes.find("q\"1;1;");
  if (start == std::string_view::npos) return {0, 0};
  int width = 0;
  int height = 0;
  std::sscanf(std::string(bytes.substr(start + 6, 12)).c_str(), "%d;%d", &width, &height);
  return {width, height};
}

// The width and height in the header of a kitty picture's PNG: its first 32 base64 digits
// are the signature, the header's length and name, its width and its height.
PictureSize kittyPngSize(std::string_view bytes) {
  const std::size_t start = bytes.find(';', bytes.find("a=T"));
  if (start == std::string_view::npos) return {0, 0};
  constexpr std::string_view digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> decoded;
  unsigned group = 0;
  for (int i = 0; i < 32; ++i) {
    group = group << 6 | static_cast<unsigned>(digits.find(bytes[start + 1 + i]));
    if (i % 4 == 3) {
      for (const int shift : {16, 8, 0})
        decoded.push_back(static_cast<std::uint8_t>(group >> shift));
      group = 0;
    }
  }
  const auto at = [&decoded](std::size_t i) {
    return static_cast<int>(decoded[i] << 24 | decoded[i + 1] << 16 | decoded[i + 2] << 8 |
                            decoded[i + 3]);
  };
  return {at(16), at(20)};
}

struct LimitCase {
  const char* name;
  std::string answer;
  TerminalArea area;
  PictureSize expected;
};

// clang-format off
const LimitCase limitCases[] = {
    // Debian 12's xterm 379: sixel in its device attributes, no answer to XTSMGRAPHICS, so
    // its default of 1000×1000 holds even in a window of 1920×1080 pixels.
    {"XtermWithoutGeometry", std::string(sixelDeviceAttributes), {320, 83, 6, 13}, {640, 480}},
    {"XtermGeometryAnswered", "\x1B[?2;0;2000;2000S" + std::string(sixelDeviceAttributes),
     {100, 32, 16, 32}, {1280, 960}},
    {"GeometrySmallerThanTwice", "\x1B[?2;0;1200;1000S" + std::string(sixelDeviceAttributes),
     {100, 32, 16, 32}, {640, 480}},
    {"GeometryRefused", "\x1B[?2;3;0;0S" + std::string(sixelDeviceAttributes),
     {320, 83, 6, 13}, {640, 480}},
    {"GeometryBelowTheScreen", "\x1B[?2;0;320;400S" + std::string(sixelDeviceAttributes),
     {320, 83, 6, 13}, {320, 240}},
    // A 640×480 window of 6×13 cells: shrunk to fit above the last row.
    {"SmallXterm", std::string(sixelDeviceAttributes), {106, 36, 6, 13}, {606, 455}},
    // The kernel leaves the pixels out: the cells' size as the terminal answered it.
    {"CellSizeAnswered", "\x1B[6;13;6t" + std::string(sixelDeviceAttributes),
     {0, 0, 0, 0}, {537, 403}},
};
// clang-format on

class SixelLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(SixelLimitTest, PictureWithinWhatTheTerminalTakes) {
  const LimitCase& c = GetParam();
  Environment environment(xterm);
  TerminalImage image(environment.get());
  EXPECT_EQ(image.takeAnswer(c.answer), "");
  ASSERT_TRUE(image.showsPictures());
  TerminalArea area = c.area;
  if (area.columns == 0) area = {100, 32, 0, 0};
  const std::string bytes = image.render(graphicsScreen(), area);
  EXPECT_EQ(sixelSize(bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, SixelLimitTest, testing::ValuesIn(limitCases),
                         [](const testing::TestParamInfo<LimitCase>& limitCase) {
                           return std::string(limitCase.param.name);
                         });

TEST(TerminalImage, KittyIsLimitedByTheWindowAlone) {
  Environment environment(xterm);
  TerminalImage image(environment.get());
  image.takeAnswer(std::string(kittyOk) + std::string(plainDeviceAttributes));
  const std::string bytes = image.render(graphicsScreen(), {320, 83, 6, 13});
  EXPECT_EQ(sixelSize(bytes), (PictureSize{0, 0}));
  EXPECT_EQ(kittyPngSize(bytes), (PictureSize{1280, 960}));
}

// A text screen on an 80×24 terminal: the 640×400 of its cells, shrunk to fit.
TEST(TerminalImage, TextScreenAsAPicture) {
  Environment environment(xterm);
  TerminalImage image(environment.get());
  image.takeAnswer(sixelDeviceAttributes);
  EXPECT_EQ(sixelSize(image.render(Screen{}, {80, 24, 6, 13})), (PictureSize{478, 299}));
}

TEST(TerminalImage, KeysTypedMeanwhileAreGivenBack) {
  Environment environment(xterm);
  TerminalImage image(environment.get());
  const std::string rest =
      image.takeAnswer("a\x1B[A" + std::string(kittyOk) + "b\x1B[?2;0;1000;1000S" +
                       std::string(sixelDeviceAttributes));
  EXPECT_EQ(rest, "a\x1B[Ab");
}

// What is left of `bytes` once every passthrough to the terminal outside tmux is taken out,
// each checked to be whole: "ESC P tmux;", its ESCs doubled, "ESC \".
std::string outsidePassthrough(std::string_view bytes) {
  std::string outside;
  constexpr std::string_view start = "\x1BPtmux;";
  for (;;) {
    const std::size_t at = bytes.find(start);
    outside += bytes.substr(0, at);
    if (at == std::string_view::npos) return outside;
    std::size_t i = at + start.size();
    while (i + 1 < bytes.size() && !(bytes[i] == '\x1B' && bytes[i + 1] == '\\')) {
      if (bytes[i] == '\x1B') {
        if (bytes[i + 1] != '\x1B') return outside + "<an ESC not doubled>";
        ++i;
      }
      ++i;
    }
    if (i + 1 >= bytes.size()) return outside + "<a passthrough not ended>";
    bytes.remove_prefix(i + 2);
  }
}

bool holdsGraphics(std::string_view bytes) {
  return bytes.find("\x1B_") != std::string_view::npos ||
         bytes.find("\x1BP") != std::string_view::npos ||
         bytes.find("\x1B[?2;1S") != std::string_view::npos;
}

// Under tmux a kitty sequence would become the pane's title and a sixel picture a mess of
// letters: everything goes through tmux's passthrough, and pictures only once an answer came
// through it (allow-passthrough is on).
TEST(TerminalImage, UnderTmuxEverythingGoesThroughThePassthrough) {
  const std::vector<std::string> environments[] = {
      tmux,
      {"TERM=screen", "TMUX=/tmp/tmux-1000/default,77,0"},
      {"TERM=tmux-256color"},
      {"TERM=xterm-kitty", "KITTY_WINDOW_ID=1", "TMUX=/tmp/tmux-1000/default,77,0"},
  };
  for (const std::vector<std::string>& variables : environments) {
    SCOPED_TRACE(variables[0] + (variables.size() > 1 ? " " + variables.back() : ""));
    Environment environment(variables);
    TerminalImage image(environment.get());
    EXPECT_FALSE(image.showsPictures()) << "pictures before any answer";
    ASSERT_TRUE(image.worthAskingTheTerminal());
    const std::string query = image.terminalQuery();
    EXPECT_FALSE(holdsGraphics(outsidePassthrough(query))) << outsidePassthrough(query);
    EXPECT_NE(query.find("\x1BPtmux;\x1B\x1B[c\x1B\\"), std::string::npos);
  }
}

TEST(TerminalImage, UnderTmuxPicturesOnlyOnceAnAnswerCameThrough) {
  struct TmuxCase {
    const char* what;
    std::string answer;
    bool pictures;
  };
  const TmuxCase cases[] = {
      {"passthrough off: nothing came", "", false},
      {"a terminal without graphics", std::string(plainDeviceAttributes), false},
      {"a sixel terminal", std::string(sixelDeviceAttributes), true},
      {"a kitty terminal", std::string(kittyOk) + std::string(plainDeviceAttributes), true},
  };
  for (const TmuxCase& c : cases) {
    SCOPED_TRACE(c.what);
    Environment environment(tmux);
    TerminalImage image(environment.get());
    image.takeAnswer(c.answer);
    EXPECT_EQ(image.showsPictures(), c.pictures);
    EXPECT_EQ(image.passesThroughTmux(), c.pictures);
    const std::string picture = image.render(graphicsScreen(), {100, 31, 16, 32});
    EXPECT_FALSE(holdsGraphics(outsidePassthrough(picture)));
    EXPECT_FALSE(holdsGraphics(outsidePassthrough(image.removalSequence())));
  }
}

// GNU screen would print the query of a terminal beyond it: it is not asked.
TEST(TerminalImage, NoQueryUnderGnuScreenOrTheLinuxConsole) {
  const std::vector<std::string> environments[] = {
      {"TERM=screen.xterm-256color", "STY=1234.pts-0.host"},
      {"TERM=linux"},
      {"TERM=dumb"},
  };
  for (const std::vector<std::string>& variables : environments) {
    Environment environment(variables);
    TerminalImage image(environment.get());
    EXPECT_FALSE(image.worthAskingTheTerminal()) << variables[0];
    EXPECT_FALSE(image.showsPictures()) << variables[0];
  }
}

}  // namespace
