#pragma once
// An icon image that flies between two boxes in screen coordinates, in front of everything.
#include <string>

#include "runtime/anim/easing.h"
#include "runtime/display/geometry.h"
#include "runtime/display/node.h"

namespace tessaly {

// Starts the flight and returns the image; the caller removes it when its unit has landed.
rt::Ref<rt::Image> flyIcon(const std::string& image, const rt::Bounds& from, const rt::Bounds& to, double ms,
                           rt::Easing easing);

// A square box of side `side` centred across the screen, just below its bottom edge.
rt::Bounds belowTheScreen(float side);

}  // namespace tessaly
