/*
 * Decodes a PNG to pixels, wraps them in an SDL surface and hands that to the window; a failure on
 * the way costs one warning and leaves the icon unset.
 */
#include "platform/window/internal/window_icon.h"

#include <SDL.h>
#include <stb_image.h>

#include <climits>
#include <string>

#include "platform/log/log.h"

namespace rr {

void setWindowIcon(SDL_Window* window, std::span<const unsigned char> png) {
  if (!window || png.empty()) return;
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (png.size() > INT_MAX) {
    log::warn("window icon: the picture is too large");
    return;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
  if (!pixels) {
    log::warn(std::string("window icon: the picture does not decode (") + stbi_failure_reason() + ")");
    return;
  }
  // SDL copies the pixels into the window's icon, so both go right after.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  } else {
    log::warn(std::string("window icon: ") + SDL_GetError());
  }
  // The surface only borrowed these pixels, so they are freed after it, and also when it could not
  // be made.
  stbi_image_free(pixels);
}

}  // namespace rr
