/*
 * Works out the next level owed: with 10 screens played, level 2 and no level icon flying in, 3
 * are earned and 3 is returned.
 */
#include "economy/level_due.h"

#include <cmath>

#include "economy/economy_state.h"
#include "state/gamer_record.h"

namespace tessaly {

std::optional<int> nextLevelUpDue() {
  const int earned = static_cast<int>(std::floor(G.screensPlayed.number() / 3));
  const int reached = static_cast<int>(G.level.number()) + economyState.levelsOnTheirWayIn;
  if (earned <= reached || !economyState.level_D || G.lives.number() < 1) return std::nullopt;
  return reached + 1;
}

}  // namespace tessaly
