// A finished drawing as an SVG document: the device's primitives as pixel-exact vectors.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics.h"

// The primitives on a 640×480 black view box, in drawing order: each line a one-pixel path
// through the pixel centres, each bar a filled rectangle of whole pixels, each rectangle a
// one-pixel outline, each text its screen strokes plus the same text, invisible but
// selectable. Viewport clipping becomes clip paths. `title` names the figure (UTF-8).
std::string figureSvg(const std::vector<Primitive>& primitives, const std::string& title);
