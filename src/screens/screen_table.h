#pragma once
// Fills the screen registry with every screen of the game.

namespace tessaly {

void installScreenTable();

}  // namespace tessaly
