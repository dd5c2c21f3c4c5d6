#pragma once

namespace tessaly {

// The level-up screen for the level the player has just reached; raises G.level to it.
void levelUpScreen(int newLevel);

}  // namespace tessaly
