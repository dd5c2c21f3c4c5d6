#pragma once
// Which level-up is due: play earns a level for every three completed screens, and each level
// earned is celebrated on its own level-up screen with its own spin of the wheel.
#include <optional>

namespace tessaly {

// The next level to celebrate, one above the level reached (the level icons still flying in
// count as reached), when play has earned it and it can be shown now: the level icon is on
// screen and the player has a life. A level whose celebration was missed, because a screen on
// the way was closed, stays due and comes before the next one.
std::optional<int> nextLevelUpDue();

}  // namespace tessaly
