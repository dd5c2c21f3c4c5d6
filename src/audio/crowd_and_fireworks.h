#pragma once
// The small rules of the firework and crowd sounds.

namespace tessaly {

// A firework bang, at most one every 60 ms, cycling through the effects 1, 2, 3, 4, 3.
void playFireworkSound();
// Crowd sound 1, 2 or 3; without one (0) it alternates between 1 and 2.
void playCrowdSound(int which = 0);

}  // namespace tessaly
