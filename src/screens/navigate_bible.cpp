#include "screens/navigate_bible.h"

#include "base/diagnostics.h"
#include "match/completion.h"
#include "runtime/core/trace.h"

namespace tessaly {

// Not built yet: until it is, the call is logged and the next match opens, so play goes on.
void navigateBibleScreen() {
  zprint('T', "navigateBibleScreen (not built yet)");
  rt::trace("screen", "navigateBibleScreen");
  go2AfterProgressRankingScreen();
}

}  // namespace tessaly
