// What of a drawing can still show in the 640×480 view: the export keeps nothing else.
#pragma once

#include "platform/graphics.h"

// False only when the primitive leaves no pixel in the view, inside its viewport when it is
// clipped: a line or a rectangle's side that passes wholly outside, a bar that lies outside.
// Decided on the exact lines, with a margin of one pixel, so that a primitive that paints a
// pixel is always kept. Texts are always kept: their selectable copy is part of the figure.
// As the device's filter it keeps the promise setPrimitiveFilter asks: a line more than
// filterSureReach beyond one side of its clipping is turned down.
bool primitiveCanShow(const Primitive& p);
