// What the graphics device's tests share: a display that never shows anything, a start with
// the program's driver and fonts, and the lit pixels of the framebuffer.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/display.h"

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

// The device never presents or waits; a display is attached only because the machine has one.
class SilentDisplay : public Display {
 public:
  void present(const Screen&, bool) override {}
  int waitKeyCode() override { return keyInputEnded; }
  void finish(const Screen&) override {}
};

// A fresh screen and graphics device on a silent display, in text mode.
class GraphicsFixture : public ::testing::Test {
 protected:
  void SetUp() override;

 private:
  SilentDisplay display_;
};

// Graphics started as the program starts it, with the driver and the three fonts registered.
void startVga();
// Graphics started again (everything is registered already); the screen is cleared.
void restartGraphics();
// Every pixel that is not black.
Pixels litPixels();
