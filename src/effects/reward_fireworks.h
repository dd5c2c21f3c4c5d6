#pragma once
// The steady sparkle of white stars around the prize of the level-up screen.
#include <memory>

#include "runtime/display/node.h"

namespace tessaly {

// Starts the sparkle in a new screenGroups.G_rewardFireworks (replacing any earlier one) and returns the
// group for the caller to place on its screen. Stars appear all over the screen except on
// the prize area, `box`'s x, y, width and height in the group's coordinates, until the group
// is removed or effectsState.levelUpGreatButtonPressed is set.
std::shared_ptr<rt::Group> showRewardFireworks(const rt::Node& box);

}  // namespace tessaly
