/*
 * Copies the renderer's current output into a 32-bit RGBA surface in memory and hands it to the
 * PNG writer; a step that fails prints its reason and returns false.
 */
#include "runtime/display/screenshot.h"

#include <cstdio>
#include <memory>
#include <string>

#include "runtime/display/picture_codec.h"

namespace rt {

bool saveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& png) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    std::fprintf(stderr, "screenshot: no output size: %s\n", SDL_GetError());
    return false;
  }
  // The read gets the surface's own pitch, since its rows may be padded; the unique_ptr frees it
  // on each return path.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!surface ||
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
    std::fprintf(stderr, "screenshot: cannot read pixels: %s\n", SDL_GetError());
    return false;
  }
  if (std::string why; !writePng(surface.get(), png, why)) {
    std::fprintf(stderr, "screenshot: cannot write %s: %s\n", png.c_str(), why.c_str());
    return false;
  }
  return true;
}

}  // namespace rt
