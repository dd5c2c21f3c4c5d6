#pragma once
// Calls the match makes into parts of the game that are still being built: vibration. Each
// stand-in logs what was asked and does the least that keeps play going.
#include <string>

namespace tessaly::pending {

void vibrate();

}  // namespace tessaly::pending
