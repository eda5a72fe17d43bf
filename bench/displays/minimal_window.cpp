// The minimal SDL2 program the window's start is measured against: a window of the size given
// (640×480 by default; the bench gives the size ours opened at) showing one 640×480 frame
// enlarged to it through SDL's software renderer, then waiting (the probe ends it at that frame).
// minimal_window [WIDTH HEIGHT]
#include <SDL.h>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const int width = argc == 3 ? std::atoi(argv[1]) : 640;
  const int height = argc == 3 ? std::atoi(argv[2]) : 480;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  if (texture == nullptr) return 1;
  const std::vector<Uint8> pixels(640 * 480 * 3, 0xAA);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 3);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
  }
  SDL_Quit();
  return 0;
}
