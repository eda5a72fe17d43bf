// The size of the terminal's pixel pictures: the framebuffer times the largest whole factor
// that fits, or shrunk to fit with its proportions; and which framebuffer pixel each shows.
#include <gtest/gtest.h>

#include "displays/pixel_picture.h"

namespace {

struct SizeCase {
  PictureSize available;
  PictureSize expected;
};

TEST(TerminalPicture, LargestWholeFactorThatFits) {
  const SizeCase cases[] = {
      {{640, 480}, {640, 480}},
      {{1279, 959}, {640, 480}},
      {{1280, 960}, {1280, 960}},
      {{1600, 992}, {1280, 960}},
      {{3000, 1000}, {1280, 960}},
      {{1920, 2000}, {1920, 1440}},
      {{1000, 620}, {640, 480}},
      {{320, 1000}, {320, 240}},
      {{1000, 300}, {400, 300}},
      {{639, 480}, {639, 479}},
      {{0, 0}, {1, 1}},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(pictureSizeWithin(c.available), c.expected)
        << c.available.width << "×" << c.available.height;
  }
}

TEST(TerminalPicture, EachPixelShowsTheOneItLiesOver) {
  EXPECT_EQ(framebufferColumnOf(0, 1280), 0);
  EXPECT_EQ(framebufferColumnOf(1, 1280), 0);
  EXPECT_EQ(framebufferColumnOf(1279, 1280), 639);
  EXPECT_EQ(framebufferRowOf(959, 960), 479);
  EXPECT_EQ(framebufferColumnOf(319, 320), 638);  // halved: every other column
  EXPECT_EQ(framebufferRowOf(299, 300), 478);
}

}  // namespace
