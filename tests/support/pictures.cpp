/*
 * Draws a colour gradient and encodes it in memory as PNG or JPEG, so tests need no picture files.
 * Both formats share one encoder that takes the saving call as a parameter, and SDL failures are
 * thrown as exceptions.
 */
#include "support/pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <stdexcept>

namespace tessaly::testing {

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface gradient(int width, int height) {
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!surface) throw std::runtime_error(SDL_GetError());
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The pitch is in bytes and a pixel takes four, hence the division. Colours wrap at 256: x =
      // 37 gives 259, stored as 3.
      pixels[y * surface->pitch / 4 + x] =
          SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5), 120, 255);
    }
  }
  return surface;
}

template <class Save>
std::string encode(int width, int height, Save save) {
  Surface surface = gradient(width, height);
  // The memory stream cannot grow, so it starts at the raw pixel size plus 4096 bytes; 10 by 10
  // gives 4496.
  std::string bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 + 4096, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  if (save(surface.get(), rw) != 0) throw std::runtime_error(IMG_GetError());
  // The write position is the encoded length, so it must be read before the stream is closed.
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  return bytes;
}

}  // namespace

std::string pngPicture(int width, int height) {
  // The 0 tells SDL_image not to close the stream, which encode still needs.
  return encode(width, height, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

std::string jpegPicture(int width, int height) {
  return encode(width, height, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 90); });
}

}  // namespace tessaly::testing
