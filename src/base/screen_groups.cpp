/*
 * Holds the shared screen handles; a reset empties them all together.
 */
#include "base/screen_groups.h"

namespace tessaly {

ScreenGroups screenGroups;

void resetScreenGroups() { screenGroups = ScreenGroups{}; }

}  // namespace tessaly
