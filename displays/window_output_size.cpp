// The window's real output size, asked of the X server where SDL's idea of it may be wrong.
#include "displays/window_output_size.h"

#include <SDL_syswm.h>

#include <algorithm>

OutputSize windowOutputSize(SDL_Window* window, SDL_Renderer* renderer) {
  OutputSize size{0, 0};
  SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return size;
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
    size.width = std::min(size.width, attributes.width);
    size.height = std::min(size.height, attributes.height);
  }
  return size;
}
