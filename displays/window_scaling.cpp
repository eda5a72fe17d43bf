// Where the window shows the screen, how it is scaled there, and the window's first size.
#include "displays/window_scaling.h"

#include <algorithm>
#include <numeric>

namespace {

// A share of what the output allows.
struct Share {
  int part;
  int whole;
};

// A whole factor that falls short of filling the output by more than a tenth gives way to
// the smooth scaling that fills it.
constexpr Share wellFilled{9, 10};

// The first window keeps a whole factor down to three quarters of the room: every pixel square
// and crisp in a window that may still be enlarged, where full screen, which is not resized,
// must fill what it has.
constexpr Share wellFilledFirst{3, 4};

// The largest size with the content's proportions in the output: the side that limits sets it.
PixelSize fitted(int contentWidth, int contentHeight, int outputWidth, int outputHeight) {
  if (static_cast<long>(outputWidth) * contentHeight <=
      static_cast<long>(outputHeight) * contentWidth) {
    return {outputWidth, std::max(1, outputWidth * contentHeight / contentWidth)};
  }
  return {std::max(1, outputHeight * contentWidth / contentHeight), outputHeight};
}

// The largest whole factor that fits the output, when it fills at least `enough` of `fit`;
// else 0.
int wholeFactorFilling(int contentWidth, int contentHeight, int outputWidth, int outputHeight,
                       PixelSize fit, Share enough) {
  const int whole = std::min(outputWidth / contentWidth, outputHeight / contentHeight);
  return whole >= 1 && whole * contentWidth * enough.whole >= fit.width * enough.part ? whole : 0;
}

}  // namespace

WindowPlace placeContent(int contentWidth, int contentHeight, int outputWidth, int outputHeight) {
  outputWidth = std::max(outputWidth, 1);
  outputHeight = std::max(outputHeight, 1);
  const PixelSize fit = fitted(contentWidth, contentHeight, outputWidth, outputHeight);
  if (const int whole = wholeFactorFilling(contentWidth, contentHeight, outputWidth, outputHeight,
                                           fit, wellFilled);
      whole != 0) {
    const int width = whole * contentWidth;
    const int height = whole * contentHeight;
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height, whole};
  }
  // The next whole factor, brought down: the smooth step stays within one output pixel.
  const int next = std::min(outputWidth / contentWidth, outputHeight / contentHeight) + 1;
  return {(outputWidth - fit.width) / 2,
          (outputHeight - fit.height) / 2,
          fit.width,
          fit.height,
          next,
          true};
}

PixelSize firstWindowSize(int contentWidth, int contentHeight, int roomWidth, int roomHeight) {
  roomWidth = std::max(roomWidth, 1);
  roomHeight = std::max(roomHeight, 1);
  const PixelSize fit = fitted(contentWidth, contentHeight, roomWidth, roomHeight);
  if (const int whole = wholeFactorFilling(contentWidth, contentHeight, roomWidth, roomHeight, fit,
                                           wellFilledFirst);
      whole != 0) {
    return {whole * contentWidth, whole * contentHeight};
  }
  // Whole steps of the content's proportions (4 by 3), so that the picture fills the window
  // without a black line along one side.
  const int step = std::gcd(contentWidth, contentHeight);
  const int stepWidth = contentWidth / step;
  const int stepHeight = contentHeight / step;
  const int steps = std::max(1, std::min(roomWidth / stepWidth, roomHeight / stepHeight));
  return {steps * stepWidth, steps * stepHeight};
}
