// The desktop window: resizable, starting at a size that fits the display's usable area, with
// the content drawn at its own shape in the middle (SDL's logical size puts bars beside it
// and maps the mouse into content coordinates).
#include <SDL.h>

#include <cstdio>

#include "runtime/display/picture_preload.h"
#include "runtime/platform/window_fit.h"
#include "runtime/runtime.h"
#include "runtime/runtime_sdl.h"

namespace rt {

namespace {

PixelSize usableArea() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0) return {};
  return {usable.w, usable.h};
}

}  // namespace

void Runtime::openWindow() {
  const PixelSize area = usableArea();
  PixelSize content{options_.width, options_.height};
  if (options_.fitDisplay && area.w > 0) content = fitInside(content, area);
  options_.width = content.w;
  options_.height = content.h;
  const PixelSize window = windowFor(content, area);
  sdl_->window = SDL_CreateWindow(options_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  window.w, window.h, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!sdl_->window) return;
  // Typing is on only while a text field has the keyboard (native.cpp); keys are keys otherwise.
  SDL_StopTextInput();
  SDL_SetWindowMinimumSize(sdl_->window, 160, 160);
  // The frame the window manager adds is known only now; the whole window must fit, frame and all.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (area.w > 0 && SDL_GetWindowBordersSize(sdl_->window, &top, &left, &bottom, &right) == 0) {
    const PixelSize framed = windowFor(window, {area.w - left - right, area.h - top - bottom});
    if (!(framed == window)) {
      SDL_SetWindowSize(sdl_->window, framed.w, framed.h);
      SDL_SetWindowPosition(sdl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdl_->renderer) sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (sdl_->renderer) SDL_RenderSetLogicalSize(sdl_->renderer, content.w, content.h);
}

void Runtime::setWindowIcon() {
  if (!sdl_->window || options_.windowIcon.empty()) return;
  SurfacePtr icon = std::move(preload_->take(options_.resources / options_.windowIcon).surface);
  if (!icon) {
    std::fprintf(stderr, "tessaly: no window icon: cannot read %s\n", options_.windowIcon.c_str());
    return;
  }
  SDL_SetWindowIcon(sdl_->window, icon.get());
}

void Runtime::raiseWindow() {
  if (!sdl_->window) return;
  if (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdl_->window);
  SDL_RaiseWindow(sdl_->window);
}

}  // namespace rt
