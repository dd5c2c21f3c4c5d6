// Platform events -> the runtime's touch, key and system events. The mouse and the first
// finger are the one touch (pointer_touches.h).
#include <SDL.h>

#include "runtime/core/loop.h"
#include "runtime/input/input.h"
#include "runtime/platform/device.h"
#include "runtime/runtime.h"
#include "runtime/runtime_sdl.h"

namespace rt {

namespace {
constexpr float kLinesPerWheelStep = 3;  // what desktop programs scroll for one notch
constexpr float kLinesPerPage = 8;
constexpr SDL_TouchID kQueuedTouchDevice = 1;  // any device but SDL's mouse-made one
}  // namespace

// Keys become the runtime's key names. Letters, digits and the space bar are named keys
// only while no text field takes typing; with one, they arrive as typed text instead. The
// up and down arrows move the keyboard focus; when nothing takes them they scroll, as the
// page keys always do.
void Runtime::keyDown(const SDL_Keysym& key) {
  const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const SDL_Keycode sym = key.sym;
  if (!typing && ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9))) {
    input_->key(std::string(1, static_cast<char>(sym)));
    return;
  }
  if (!typing && sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
    input_->key(std::string(1, static_cast<char>('1' + (sym - SDLK_KP_1))));
    return;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    input_->key("F" + std::to_string(sym - SDLK_F1 + 1));
    return;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: input_->key("Enter"); break;
    case SDLK_SPACE:
      if (!typing) input_->key("Space");
      break;
    case SDLK_BACKSPACE: input_->key("Backspace"); break;
    case SDLK_ESCAPE: input_->key("Escape"); break;
    case SDLK_TAB: input_->key(shift ? "Shift+Tab" : "Tab"); break;
    case SDLK_LEFT: input_->key("Left"); break;
    case SDLK_RIGHT: input_->key("Right"); break;
    case SDLK_UP:
      if (!input_->key("Up")) input_->scroll(-1);
      break;
    case SDLK_DOWN:
      if (!input_->key("Down")) input_->scroll(1);
      break;
    case SDLK_PAGEUP: input_->scroll(-kLinesPerPage); break;
    case SDLK_PAGEDOWN: input_->scroll(kLinesPerPage); break;
    default: break;
  }
}

void Runtime::pumpEvents() {
  SDL_Event e;
  const Vec2 content{display_->width(), display_->height()};
  while (SDL_PollEvent(&e)) {
    if (const auto touch = sdl_->pointer.take(e, content)) {
      input_->touch(touch->phase, touch->at.x, touch->at.y);
      continue;
    }
    switch (e.type) {
      case SDL_QUIT:
        device_->post(SystemEventType::Exit);
        loop_->requestQuit();
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.preciseY == 0) break;
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        float x = 0, y = 0;
        SDL_RenderWindowToLogical(sdl_->renderer, wx, wy, &x, &y);
        const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // A turn away from the player (positive y) shows what is above, as on every desktop.
        input_->scroll(-sign * e.wheel.preciseY * kLinesPerWheelStep, Vec2{x, y});
        break;
      }
      case SDL_TEXTINPUT: input_->text(e.text.text); break;
      case SDL_KEYDOWN: keyDown(e.key.keysym); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) device_->post(SystemEventType::Suspend);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) device_->post(SystemEventType::Resume);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          sdl_->pointer.forget();
          input_->cancelAll();
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: device_->post(SystemEventType::Suspend); break;
      case SDL_APP_DIDENTERFOREGROUND: device_->post(SystemEventType::Resume); break;
      case SDL_APP_LOWMEMORY: device_->postLowMemory(); break;
      default: break;
    }
  }
}

bool Runtime::queueFingerTap(Vec2 at) {
  SDL_Event e{};
  e.tfinger.touchId = kQueuedTouchDevice;
  e.tfinger.pressure = 1;
  // A real finger's point is a fraction of the window; the renderer then takes the bars off.
  // Headless there is no window and no renderer watching: the surface is the content.
  e.tfinger.x = at.x / display_->width();
  e.tfinger.y = at.y / display_->height();
  if (sdl_->window) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_RenderLogicalToWindow(sdl_->renderer, at.x, at.y, &x, &y);
    SDL_GetWindowSize(sdl_->window, &w, &h);
    e.tfinger.x = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
    e.tfinger.y = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    e.tfinger.windowID = SDL_GetWindowID(sdl_->window);
  }
  e.type = SDL_FINGERDOWN;
  if (SDL_PushEvent(&e) != 1) return false;
  e.type = SDL_FINGERUP;
  return SDL_PushEvent(&e) == 1;
}

}  // namespace rt
