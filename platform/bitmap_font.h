// The 8×16 code page 437 bitmap font that draws text screens into images and windows.
#pragma once

#include <cstdint>

// Rows top to bottom; bit 7 is the leftmost pixel.
extern const std::uint8_t cp437Font8x16[256][16];
