#include "screens/title_screen.h"

#include "base/diagnostics.h"
#include "runtime/core/trace.h"

namespace tessaly {

// The title screen is not built yet; until it is, the call is logged and nothing opens.
void titleScreen() {
  zprint('T', "titleScreen (not built yet)");
  rt::trace("screen", "titleScreen");
}

}  // namespace tessaly
