// The isometric projection of world points and the axes that open every drawing.
#pragma once

#include <cmath>
#include <numbers>

#include "platform/number_text.h"

inline const double cosine30 = std::cos(std::numbers::pi / 6);
// sin(π/6) taken as exactly one half, so that an odd x + y falls on a half and rounds away
// from zero.
inline constexpr double sine30 = 0.5;

// Offsets in pixels from the centre before magnification; whole numbers held as reals, so a
// far-off point stays far off instead of wrapping. Inline: a long sweep projects every arrow.
inline double projectX(double x, double y) { return rounded((y - x) * cosine30); }
inline double projectY(double x, double y, double z) { return rounded((x + y) * sine30 - z); }
void drawAxes();
