#pragma once
// The runtime's SDL objects, shared by the files that make up rt::Runtime.
#include <SDL.h>

#include "runtime/input/pointer_touches.h"
#include "runtime/runtime.h"

namespace rt {

// SDL's own objects: a window with a hardware renderer, or a software renderer drawing into
// a surface when headless.
struct Runtime::Sdl {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  PointerTouches pointer;  // the mouse and the first finger, as the game's one touch
  ~Sdl() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

}  // namespace rt
