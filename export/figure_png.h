// The drawing's framebuffer as a PNG file with the 16 palette colours as its colour map.
#pragma once

#include <filesystem>
#include <string>

#include "platform/screen.h"

// Writes the framebuffer of `screen` (in graphics mode) to `path`, through `path` + ".part",
// pixel for pixel in the VGA palette. Returns why it could not be written, else "".
std::string writeFramebufferPng(const std::filesystem::path& path, const Screen& screen);
