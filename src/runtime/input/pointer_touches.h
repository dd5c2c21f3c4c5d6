#pragma once
// The mouse and the fingers as the one touch the game sees: the left button or the first finger
// on the screen, whichever came first; every other finger, and the mouse while a finger is down
// (or a finger while the button is held), is ignored until that touch ends. SDL copies touches
// into mouse events and, where its hints ask, mouse events into touches; the copies carry SDL's
// marks and are dropped here, so each press arrives once whatever the hints say.
#include <SDL.h>

#include <optional>

#include "runtime/display/geometry.h"
#include "runtime/input/touch.h"

namespace rt {

struct PointerTouch {
  TouchPhase phase = TouchPhase::Began;
  Vec2 at;  // content coordinates
};

class PointerTouches {
 public:
  // `content` is the content's size. SDL's renderer has already put the mouse's point in content
  // units and a finger's in fractions of the drawn content (the bars beside it left out).
  std::optional<PointerTouch> take(const SDL_Event& event, Vec2 content);
  // The touch in progress will not see its release (the window lost the focus).
  void forget() { owner_ = Owner::None; }

 private:
  enum class Owner { None, Mouse, Finger };
  Owner owner_ = Owner::None;
  SDL_TouchID touchDevice_ = 0;
  SDL_FingerID finger_ = 0;
};

}  // namespace rt
