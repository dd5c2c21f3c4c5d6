#include "screens/full_progress.h"

#include "base/diagnostics.h"
#include "match/completion.h"
#include "runtime/core/trace.h"

namespace tessaly {

// Not built yet: until it is, the call is logged and the next match opens, so play goes on.
void fullProgressScreen() {
  zprint('T', "fullProgressScreen (not built yet)");
  rt::trace("screen", "fullProgressScreen");
  go2AfterProgressRankingScreen();
}

}  // namespace tessaly
