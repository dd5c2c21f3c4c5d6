// Platform events -> the runtime's touch, key and system events. The mouse is the finger.
#include <SDL.h>

#include "runtime/core/loop.h"
#include "runtime/input/input.h"
#include "runtime/platform/device.h"
#include "runtime/runtime.h"

namespace rt {

void Runtime::pumpEvents() {
  SDL_Event e;
  bool& mouseDown = mouseDown_;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        device_->post(SystemEventType::Exit);
        loop_->requestQuit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown = true;
          input_->touch(TouchPhase::Began, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID) {
          input_->touch(TouchPhase::Moved, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown = false;
          input_->touch(TouchPhase::Ended, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
      case SDL_TEXTINPUT: input_->text(e.text.text); break;
      case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
          case SDLK_RETURN:
          case SDLK_KP_ENTER: input_->key("Enter"); break;
          case SDLK_BACKSPACE: input_->key("Backspace"); break;
          case SDLK_ESCAPE: input_->key("Escape"); break;
          default: break;
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) device_->post(SystemEventType::Suspend);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) device_->post(SystemEventType::Resume);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_->cancelAll();
        break;
      case SDL_APP_WILLENTERBACKGROUND: device_->post(SystemEventType::Suspend); break;
      case SDL_APP_DIDENTERFOREGROUND: device_->post(SystemEventType::Resume); break;
      case SDL_APP_LOWMEMORY: device_->postLowMemory(); break;
      default: break;
    }
  }
}

}  // namespace rt
