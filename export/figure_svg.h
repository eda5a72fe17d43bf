// A finished drawing as an SVG document: the device's primitives as pixel-exact vectors.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics.h"

// Writes the <svg> element of the primitives that can still show (primitiveCanShow) on a
// 640×480 black view box, in drawing order: lines and rectangles' sides as one-pixel subpaths
// through the pixel centres, consecutive ones of one colour and clipping joined in one path;
// each bar a filled rectangle of whole pixels; each text its screen strokes plus the same text,
// invisible but selectable. Viewport clipping becomes clip paths. `title` names the figure
// (UTF-8). Drawn again in order, the element paints the same pixels as the device did.
void writeFigureSvg(std::ostream& out, const std::vector<Primitive>& primitives,
                    const std::string& title);
