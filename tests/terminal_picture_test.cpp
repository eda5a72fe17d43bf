// The terminal's pixel pictures: their size (the screen times the largest whole factor that
// fits, or shrunk with its proportions), and a shrunk picture that keeps every line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "displays/pixel_picture.h"
#include "draw/graphics_start.h"
#include "platform/screen_image.h"
#include "tests/support/program_run.h"

namespace {

constexpr PictureSize graphicsScreen{640, 480};
constexpr PictureSize textScreen{640, 400};

struct SizeCase {
  PictureSize available;
  PictureSize screen;
  PictureSize expected;
};

TEST(TerminalPicture, LargestWholeFactorThatFits) {
  const SizeCase cases[] = {
      {{640, 480}, graphicsScreen, {640, 480}},
      {{1279, 959}, graphicsScreen, {640, 480}},
      {{1280, 960}, graphicsScreen, {1280, 960}},
      {{1600, 992}, graphicsScreen, {1280, 960}},
      {{3000, 1000}, graphicsScreen, {1280, 960}},
      {{1920, 2000}, graphicsScreen, {1920, 1440}},
      {{1000, 620}, graphicsScreen, {640, 480}},
      {{320, 1000}, graphicsScreen, {320, 240}},
      {{1000, 300}, graphicsScreen, {400, 300}},
      {{639, 480}, graphicsScreen, {639, 479}},
      {{0, 0}, graphicsScreen, {1, 1}},
      // The text screen's 80×25 cells of 8×16 pixels.
      {{1280, 800}, textScreen, {1280, 800}},
      {{1914, 1053}, textScreen, {1280, 800}},
      {{480, 299}, textScreen, {478, 299}},  // an 80×24 xterm of 6×13 cells
      {{636, 455}, textScreen, {636, 397}},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(pictureSizeWithin(c.available, c.screen), c.expected)
        << c.available.width << "×" << c.available.height << " for " << c.screen.width << "×"
        << c.screen.height;
  }
}

std::uint8_t indexAt(const PaletteImage& image, int x, int y) {
  const std::uint8_t pair = image.packed[image.rowBytes() * static_cast<std::size_t>(y) + x / 2];
  return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

void setIndexAt(PaletteImage& image, int x, int y, std::uint8_t index) {
  std::uint8_t& pair = image.packed[image.rowBytes() * static_cast<std::size_t>(y) + x / 2];
  pair = x % 2 == 0 ? static_cast<std::uint8_t>((pair & 0x0F) | index << 4)
                    : static_cast<std::uint8_t>((pair & 0xF0) | index);
}

PaletteImage filled(int width, int height, std::uint8_t colour) {
  PaletteImage image = blankPaletteImage(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) setIndexAt(image, x, y, colour);
  }
  return image;
}

// Every pixel of `colour` in `image` lies under a picture pixel of that colour: no line of it
// fell between the picture's pixels. Returns how many did not, the first few reported.
int pixelsLost(const PaletteImage& image, const PaletteImage& picture, std::uint8_t colour) {
  int lost = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (indexAt(image, x, y) != colour) continue;
      const int pictureX = x * picture.width / image.width;
      const int pictureY = y * picture.height / image.height;
      if (indexAt(picture, pictureX, pictureY) == colour) continue;
      if (++lost <= 3) {
        ADD_FAILURE() << "(" << x << ", " << y << ") of colour " << int{colour} << " shows as "
                      << int{indexAt(picture, pictureX, pictureY)} << " at (" << pictureX << ", "
                      << pictureY << ")";
      }
    }
  }
  return lost;
}

// The sizes a shrunk graphics screen takes in the terminals of a classroom: a 640×480 xterm,
// an 80×24 one, and smaller.
const PictureSize shrunkSizes[] = {{639, 479}, {606, 455}, {480, 360}, {398, 299},
                                   {320, 240}, {213, 160}, {100, 75}};

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;  // a line one pixel thin from (x1, y1) to (x2, y2)
};

TEST(TerminalPicture, ShrunkKeepsEveryLineOnePixelThin) {
  const LineCase lines[] = {
      {"a row", 0, 241, 639, 241},    {"a column", 321, 0, 321, 479},
      {"a diagonal", 0, 0, 479, 479}, {"a steep line", 100, 0, 260, 479},
      {"a dot", 333, 111, 333, 111},  {"the last column", 639, 0, 639, 479},
  };
  for (const LineCase& line : lines) {
    PaletteImage image = filled(640, 480, 7);  // magenta on the title's grey
    const int steps = std::max(std::abs(line.x2 - line.x1), std::abs(line.y2 - line.y1));
    for (int step = 0; step <= steps; ++step) {
      const int x = line.x1 + (steps == 0 ? 0 : (line.x2 - line.x1) * step / steps);
      const int y = line.y1 + (steps == 0 ? 0 : (line.y2 - line.y1) * step / steps);
      setIndexAt(image, x, y, 5);
    }
    for (const PictureSize size : shrunkSizes) {
      SCOPED_TRACE(testing::Message() << line.name << " at " << size.width << "×" << size.height);
      const PaletteImage picture = shrinkKeepingLines(image, size);
      ASSERT_EQ(picture.width, size.width);
      ASSERT_EQ(picture.height, size.height);
      EXPECT_EQ(pixelsLost(image, picture, 5), 0);
      EXPECT_EQ(indexAt(picture, 1, size.height - 1), 7) << "the ground is kept";
    }
  }
}

// Where colours meet in a block, the one that covers the least of the screen shows.
TEST(TerminalPicture, ShrunkShowsTheRarestColourOfEachBlock) {
  PaletteImage image = filled(4, 2, 0);  // black ground
  setIndexAt(image, 0, 0, 4);            // one red pixel beside two blue ones: red is rarer
  setIndexAt(image, 1, 0, 1);
  setIndexAt(image, 1, 1, 1);
  setIndexAt(image, 3, 1, 1);  // blue alone on black: blue
  const PaletteImage picture = shrinkKeepingLines(image, {2, 1});
  EXPECT_EQ(indexAt(picture, 0, 0), 4);
  EXPECT_EQ(indexAt(picture, 1, 0), 1);
}

// The title screen as the terminals too small for it get it: its words keep every stroke
// ("points" does not read "poirts"), and so does its frame.
TEST(TerminalPicture, ShrunkTitleScreenKeepsItsLetters) {
  startMachineWithKeys("k");
  showTitleScreen();
  ASSERT_EQ(recordedWaits().size(), 1u);
  const PaletteImage image = renderScreenIndices(recordedWaits()[0].screen, false);
  for (const PictureSize size : shrunkSizes) {
    SCOPED_TRACE(testing::Message() << size.width << "×" << size.height);
    const PaletteImage picture = shrinkKeepingLines(image, size);
    EXPECT_EQ(pixelsLost(image, picture, 5), 0) << "the magenta words";
    EXPECT_EQ(pixelsLost(image, picture, 4), 0) << "the red frame";
  }
}

}  // namespace
