// What the graphics device's tests share: a fresh machine, a start with the program's driver and
// fonts, and the lit pixels of the framebuffer.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

// A fresh machine in text mode, without keys: the device never waits, and a display is attached
// only because the machine has one.
class GraphicsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
};

// Graphics started as the program starts it, with the driver and the three fonts registered.
void startVga();
// Graphics started again (everything is registered already); the screen is cleared.
void restartGraphics();
// Every pixel that is not black.
Pixels litPixels();
