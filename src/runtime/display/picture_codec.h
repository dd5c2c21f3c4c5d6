#pragma once
// The game's pictures read and written with libpng and libjpeg themselves. The surfaces are
// those SDL_image makes of the same files (the same pixel formats, palettes and colour keys,
// the same decoder settings), so every texture holds the same pixels; SDL_image itself is not
// linked, since it brings the libraries of formats the game never reads (TIFF, WebP and the
// five libraries under them, 0.5 MB resident).
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A PNG or a JPEG, told by its first bytes; null, with `why` said, for anything else or a
// file that does not decode.
SurfacePtr decodePicture(std::string_view bytes, std::string& why);
// The surface as an 8-bit RGBA PNG; false, with `why` said, when it cannot be written.
bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& why);

}  // namespace rt
