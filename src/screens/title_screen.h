#pragma once

namespace tessaly {

// The title screen, the game's home.
void titleScreen();

}  // namespace tessaly
