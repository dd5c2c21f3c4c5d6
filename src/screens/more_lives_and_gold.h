#pragma once
#include <string>
#include <vector>

namespace tessaly {

// The offer window for more lives ("Lives") or gold ("Gold"); `origin` names the caller for the
// log; `supportForm` when the player opened it to support the game.
void getMoreLivesAndGold(const std::string& item, const std::string& origin, bool supportForm = false);

// The labels the offer window would show now, heading first, top to bottom.
std::vector<std::string> offerWindowLabels(const std::string& item, bool supportForm);

// Starts the whole game again from Genesis 1:1 (after the whole Bible is finished).
void startGameOver();

}  // namespace tessaly
