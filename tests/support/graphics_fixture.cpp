// What the graphics device's tests share.
#include "tests/support/graphics_fixture.h"

#include "platform/graphics.h"
#include "platform/screen.h"
#include "tests/support/program_run.h"

void GraphicsFixture::SetUp() {
  startMachineWithKeys("");
  setPrimitiveRecording(true);  // a test before may have turned it off; resets keep the switch
  setPrimitiveFilter(nullptr);
}

void startVga() {
  ASSERT_GE(registerbgidriver(egaVgaDriver), 0);
  for (const StrokeFont* font : {&sansSerifFont, &simplexFont, &boldFont}) {
    ASSERT_GE(registerbgifont(*font), 0);
  }
  restartGraphics();
}

void restartGraphics() {
  int driver = 0;
  int mode = 0;
  initgraph(driver, mode, " ");
  ASSERT_EQ(graphresult(), grOk);
}

Pixels litPixels() {
  Pixels lit;
  for (int y = 0; y < graphicsHeight; ++y) {
    for (int x = 0; x < graphicsWidth; ++x) {
      if (screen().pixel(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}
