#pragma once
// The baseline of the drawing benchmarks: a frame's recorded draw calls sent straight to
// SDL, with nothing of the scene graph in between.
#include <SDL.h>

#include <vector>

#include "runtime/display/renderer.h"

namespace tessaly::bench {

inline void replayDrawList(SDL_Renderer* sdl, const std::vector<rt::DrawBatch>& list, SDL_Color clear) {
  SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(sdl);
  for (const rt::DrawBatch& b : list) {
    SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
  }
  SDL_RenderFlush(sdl);
}

}  // namespace tessaly::bench
