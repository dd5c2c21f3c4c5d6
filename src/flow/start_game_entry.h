#pragma once

namespace tessaly {

// Adds "startGame" to the screen registry, so the screens can restart the game from its
// start-up (after a new pass through the Bible is begun).
void installStartGameEntry();

}  // namespace tessaly
