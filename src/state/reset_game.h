#pragma once

namespace tessaly {

// Score and level back to the start, lives to the default and gold up to it, for a player who
// starts over instead of restoring the game kept on the server.
void resetGame();

}  // namespace tessaly
