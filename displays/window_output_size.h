// The size of what the window's renderer draws into and the screen actually shows.
#pragma once

#include <SDL.h>

struct OutputSize {
  int width;
  int height;
};

// The renderer's output, cut to the window's real size on X11: without a window manager,
// full screen makes SDL draw for the whole display while the window keeps its size, so a
// picture placed from SDL's size alone would be cropped.
OutputSize windowOutputSize(SDL_Window* window, SDL_Renderer* renderer);
