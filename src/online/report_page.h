#pragma once

namespace tessaly {

// Records on the server the furthest page of the game's opening path the player has reached
// (1 the ad … 7 Play pressed, 10 the match, 11 the progress screen, 12 the level-up screen).
// Only a page beyond G.page counts: it is stored, saved and sent 1 ms later.
void reportPage(int pageNumber);

}  // namespace tessaly
