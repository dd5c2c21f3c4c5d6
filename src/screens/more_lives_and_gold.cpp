#include "screens/more_lives_and_gold.h"

#include "base/diagnostics.h"
#include "match/completion.h"
#include "runtime/core/trace.h"

namespace tessaly {

// Not built yet: the offer window is logged and the match goes on under it as it would.
void getMoreLivesAndGold(const std::string& kind, const std::string& origin) {
  zprint('T', "getMoreLivesAndGold ", kind, " from ", origin, " (not built yet)");
  rt::trace("screen", "getMoreLivesAndGold " + kind + " " + origin);
}

// Not built yet: until it is, the call is logged and the next match opens, so play goes on.
void startGameOver() {
  zprint('T', "startGameOver (not built yet)");
  rt::trace("screen", "startGameOver");
  go2AfterProgressRankingScreen();
}

}  // namespace tessaly
