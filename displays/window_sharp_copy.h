// Copies the screen's texture to its place in the window, scaled as placeContent says.
#pragma once

#include <SDL.h>

#include "displays/window_scaling.h"

class SharpCopy {
 public:
  explicit SharpCopy(SDL_Renderer* renderer) : renderer_(renderer) {}
  // Before the renderer is destroyed.
  ~SharpCopy();
  SharpCopy(const SharpCopy&) = delete;
  SharpCopy& operator=(const SharpCopy&) = delete;

  // `source` of `texture` (nearest-neighbour pixels) to `place`: straight for a whole factor;
  // else enlarged place.factor times into a texture of its own, then scaled linearly to it.
  void copy(SDL_Texture* texture, const SDL_Rect& source, const WindowPlace& place);

 private:
  // The enlarged texture, made anew when the size it needs changes; nullptr when SDL cannot.
  SDL_Texture* enlargedOf(int width, int height);

  SDL_Renderer* renderer_;
  SDL_Texture* enlarged_ = nullptr;
  int enlargedWidth_ = 0;
  int enlargedHeight_ = 0;
};
