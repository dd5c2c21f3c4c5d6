#pragma once
// The native prompts that ask the player, now and then as a match screen opens, to rate the
// game and to share it. While one is up, the countdown stands still.

namespace tessaly {

// Shows the rating prompt when due (at 21, 42, 63, … screens, once per run, never again
// after "No"); true when it did.
bool askForRating();
// Shows the share prompt when due (at 5, 25, 45, … screens).
void askForShare();

}  // namespace tessaly
