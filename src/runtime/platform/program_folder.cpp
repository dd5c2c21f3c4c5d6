/*
 * Copies SDL's path before freeing it, with a fallback for null.
 */
#include "runtime/platform/program_folder.h"

#include <SDL.h>

namespace rt {

std::filesystem::path programFolder() {
  char* base = SDL_GetBasePath();
  const std::filesystem::path folder = base ? base : "./";
  SDL_free(base);
  return folder;
}

}  // namespace rt
