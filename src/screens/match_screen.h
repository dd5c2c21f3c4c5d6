#pragma once
// The match screen, where the game is played: the top bar, the passage with its blanks, the
// answer words, the countdown and the four power-ups.

namespace tessaly {

// Opens the match screen at the player's reading position.
void matchScreen();

}  // namespace tessaly
