#include "screens/level_up_screen.h"

#include "base/diagnostics.h"
#include "match/completion.h"
#include "runtime/core/trace.h"

namespace tessaly {

// Not built yet: until it is, the call is logged and the next match opens, so play goes on.
void levelUpScreen(int newLevel) {
  zprint('T', "levelUpScreen ", newLevel, " (not built yet)");
  rt::trace("screen", "levelUpScreen " + std::to_string(newLevel));
  go2AfterProgressRankingScreen();
}

}  // namespace tessaly
