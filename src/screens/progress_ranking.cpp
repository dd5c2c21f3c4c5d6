#include "screens/progress_ranking.h"

#include "base/diagnostics.h"
#include "match/completion.h"
#include "runtime/core/trace.h"

namespace tessaly {

// Not built yet: until it is, the call is logged and the next match opens, so play goes on.
void progressAndRankingScreen() {
  zprint('T', "progressAndRankingScreen (not built yet)");
  rt::trace("screen", "progressAndRankingScreen");
  go2AfterProgressRankingScreen();
}

}  // namespace tessaly
