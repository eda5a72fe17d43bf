// Where the window shows the screen, and how it is scaled there.
#include "displays/window_scaling.h"

#include <algorithm>

namespace {

// A whole factor that falls short of filling the output by more than a tenth gives way to
// the smooth scaling that fills it.
constexpr int wellFilledPart = 9;
constexpr int wellFilledWhole = 10;

}  // namespace

WindowPlace placeContent(int contentWidth, int contentHeight, int outputWidth, int outputHeight) {
  outputWidth = std::max(outputWidth, 1);
  outputHeight = std::max(outputHeight, 1);
  // The largest size with the content's proportions: the side that limits sets it.
  int width = outputWidth;
  int height = outputHeight;
  if (static_cast<long>(outputWidth) * contentHeight <=
      static_cast<long>(outputHeight) * contentWidth) {
    height = std::max(1, outputWidth * contentHeight / contentWidth);
  } else {
    width = std::max(1, outputHeight * contentWidth / contentHeight);
  }
  const int whole = std::min(outputWidth / contentWidth, outputHeight / contentHeight);
  if (whole >= 1 && whole * contentWidth * wellFilledWhole >= width * wellFilledPart) {
    width = whole * contentWidth;
    height = whole * contentHeight;
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height, whole};
  }
  // The next whole factor, brought down: the smooth step stays within one output pixel.
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height, whole + 1, true};
}
