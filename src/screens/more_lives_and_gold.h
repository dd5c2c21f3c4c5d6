#pragma once
#include <string>

namespace tessaly {

// The offer window for more lives ("Lives") or gold ("Gold"); `origin` names the caller for the log.
void getMoreLivesAndGold(const std::string& kind, const std::string& origin);

// Starts the whole game again from Genesis 1:1 (after the whole Bible is finished).
void startGameOver();

}  // namespace tessaly
