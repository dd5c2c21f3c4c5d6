#pragma once

namespace tessaly {

// The player's own settings, grouped by purpose: playing by ear (reading aloud, or that it is
// unavailable here, and the calmer countdown) and learning (learning aids, plain answers). Each
// choice switches its setting and shows the window again; "Done" closes it, back to whatever
// screen it was opened over.
void settingsScreen();

}  // namespace tessaly
