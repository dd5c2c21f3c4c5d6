#pragma once
// Calls the match makes into parts of the game that are still being built: the rating and
// share prompts, the browser and vibration. Each stand-in logs what was asked and does the least that keeps play going;
// when the part arrives, its stand-in here forwards to it.
#include <string>

namespace tessaly::pending {

// True when the rating prompt was shown.
bool askForRating();
void askForShare();
void gotoURL(const std::string& address);
void vibrate();

}  // namespace tessaly::pending
