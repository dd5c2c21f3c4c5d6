#pragma once

namespace tessaly {

// The whole Bible is done: "Game Over!" rises over the progress screen among cheers and
// fireworks, and a pane invites the player to start again and beat their best accuracy.
void showWholeBibleFinished();

}  // namespace tessaly
