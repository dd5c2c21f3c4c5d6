#pragma once

namespace tessaly {

// The level-up screen and its prize wheel, for the level the player has just reached.
void levelUpScreen(int newLevel);

}  // namespace tessaly
