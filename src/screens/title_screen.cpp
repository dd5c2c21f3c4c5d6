#include "screens/title_screen.h"

#include "base/diagnostics.h"

namespace tessaly {

// The title screen is not built yet; until it is, the call is logged and nothing opens.
void titleScreen() { zprint('T', "titleScreen (not built yet)"); }

}  // namespace tessaly
