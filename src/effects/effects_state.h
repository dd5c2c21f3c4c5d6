#pragma once
// Fireworks, light rays and the level-up sparkle.
// Part of V (flow/variables.h); resetEffectsState sets it back to these defaults at every start.
#include <vector>

#include "base/display_refs.h"
#include "runtime/display/geometry.h"
#include "runtime/display/node.h"

namespace tessaly {

struct EffectsState {
  int isAndroid = 0;  // platform flag: sizes the fireworks

  // Effects: the fireworks of this start (one star list per group of G_stars, in order) and
  // the level-up sparkle, which stops once "Great!" is pressed. screenGroups.G_rays holds the
  // light rays.
  struct FireworkStar {
    rt::Ref<rt::Image> image;
    rt::Vec2 start, target;  // in the firework group's coordinates
  };
  std::vector<std::vector<FireworkStar>> fireworkStars;
  GroupRef G_stars;
  bool levelUpGreatButtonPressed = false;
};

extern EffectsState effectsState;

void resetEffectsState();

}  // namespace tessaly
