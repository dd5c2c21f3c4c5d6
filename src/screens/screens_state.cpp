/*
 * Holds the screens' one shared state object and restores its defaults.
 */
#include "screens/screens_state.h"

namespace tessaly {

ScreensState screensState;

void resetScreensState() { screensState = ScreensState{}; }

}  // namespace tessaly
