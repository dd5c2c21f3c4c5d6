#pragma once
// The match screen, where the game is played: the top bar, the passage with its blanks, the
// answer words, the countdown and the four power-ups.

#include <string>
#include <vector>

namespace tessaly {

// Opens the match screen at the player's reading position.
void matchScreen();
// Opens it for a review round of these verses ("book:chapter:verse"), the first one now.
void reviewRound(const std::vector<std::string>& verses);

}  // namespace tessaly
