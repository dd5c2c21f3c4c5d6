#pragma once
// Turning circles around an icon that invites a tap.
#include <optional>

#include "runtime/anim/transitions.h"
#include "runtime/display/node.h"

namespace tessaly {

struct RotatingCircles {
  rt::TransitionId turning;  // cancel it to stop the circles
  rt::Ref<rt::Image> image;
};

// Puts the circles into `group` (the stage when null), centred on `icon` (a square of its
// height, placed by its top-left corner), turning endlessly; with `fadeIn` they fade in.
// Without an icon nothing is drawn and nothing is returned.
std::optional<RotatingCircles> showRotatingCircles(rt::Group* group, const rt::Node* icon, bool fadeIn);

}  // namespace tessaly
