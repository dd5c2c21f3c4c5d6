#include "screens/connect_screen.h"

#include "base/diagnostics.h"
#include "match/completion.h"
#include "runtime/core/trace.h"

namespace tessaly {

// Not built yet: until it is, the call is logged and the next match opens, so play goes on.
void connectScreen() {
  zprint('T', "connectScreen (not built yet)");
  rt::trace("screen", "connectScreen");
  go2AfterProgressRankingScreen();
}

}  // namespace tessaly
