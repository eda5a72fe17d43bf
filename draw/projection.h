// The isometric projection of world points and the axes that open every drawing.
#pragma once

// Offsets in pixels from the centre before magnification; whole numbers held as reals, so a
// far-off point stays far off instead of wrapping.
double projectX(double x, double y);
double projectY(double x, double y, double z);
void drawAxes();
