/*
 * Reduces SDL's mouse and finger events to a single sequence of Began, Moved and Ended. The owner
 * recorded at the press decides which later events belong to it: a new press is taken only while
 * there is no owner, and the matching release clears it. An event that yields nothing is left for
 * the caller to handle in other ways.
 */
#include "runtime/input/pointer_touches.h"

namespace rt {

namespace {

// SDL's renderer moves a finger over the bars beside the content onto the content's edge (0 or
// 1). Put just past the edge, it hits nothing there, as a click on the bars does.
float along(float fraction, float size) {
  // For a size of 400, a fraction of 0 gives -1, 0.5 gives 200 and 1 gives 401.
  if (fraction <= 0) return -1;
  if (fraction >= 1) return size + 1;
  return fraction * size;
}

}  // namespace

std::optional<PointerTouch> PointerTouches::take(const SDL_Event& e, Vec2 content) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      const Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (owner_ != Owner::None) return std::nullopt;
        owner_ = Owner::Mouse;
        return PointerTouch{TouchPhase::Began, at};
      }
      // A release whose press was ignored or forgotten stops here, so Ended does not arrive
      // without its Began.
      if (owner_ != Owner::Mouse) return std::nullopt;
      owner_ = Owner::None;
      return PointerTouch{TouchPhase::Ended, at};
    }
    case SDL_MOUSEMOTION:
      // Without a held button the mouse is only hovering, which is no touch.
      if (owner_ != Owner::Mouse || e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return PointerTouch{TouchPhase::Moved, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = e.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
      const Vec2 at{along(f.x, content.x), along(f.y, content.y)};
      if (e.type == SDL_FINGERDOWN) {
        if (owner_ != Owner::None) return std::nullopt;
        owner_ = Owner::Finger;
        touchDevice_ = f.touchId;
        finger_ = f.fingerId;
        return PointerTouch{TouchPhase::Began, at};
      }
      // Device and finger must both match the press, or a second finger could move or end the
      // first one's touch.
      if (owner_ != Owner::Finger || f.touchId != touchDevice_ || f.fingerId != finger_) return std::nullopt;
      if (e.type == SDL_FINGERMOTION) return PointerTouch{TouchPhase::Moved, at};
      owner_ = Owner::None;
      return PointerTouch{TouchPhase::Ended, at};
    }
    default: return std::nullopt;
  }
}

}  // namespace rt
