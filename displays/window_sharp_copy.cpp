// Sharp scaling: whole pixels first, then one linear step that blends only their edges.
#include "displays/window_sharp_copy.h"

SharpCopy::~SharpCopy() {
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
}

SDL_Texture* SharpCopy::enlargedOf(int width, int height) {
  if (enlarged_ != nullptr && enlargedWidth_ == width && enlargedHeight_ == height) {
    return enlarged_;
  }
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  enlarged_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
  enlargedWidth_ = width;
  enlargedHeight_ = height;
  if (enlarged_ != nullptr) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  return enlarged_;
}

void SharpCopy::copy(SDL_Texture* texture, const SDL_Rect& source, const WindowPlace& place) {
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_Texture* enlarged =
      place.smooth ? enlargedOf(source.w * place.factor, source.h * place.factor) : nullptr;
  // Without a texture to enlarge into, the picture is still whole, with uneven pixels.
  if (enlarged == nullptr || SDL_SetRenderTarget(renderer_, enlarged) != 0) {
    SDL_RenderCopy(renderer_, texture, &source, &target);
    return;
  }
  SDL_RenderCopy(renderer_, texture, &source, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, enlarged, nullptr, &target);
}
