#pragma once
// Saves what the renderer has drawn so far as a PNG. Call it after drawing and before
// SDL_RenderPresent: after presenting, a hardware back buffer is undefined.
#include <SDL.h>

#include <filesystem>

namespace rt {

// False (with the reason on stderr) when the pixels cannot be read or the file written.
bool saveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& png);

}  // namespace rt
