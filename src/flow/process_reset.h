#pragma once
// The one reset of the game's process-wide state. Every global that lasts a run lives in V, G,
// P, C, the process flags or the settings; these two calls are the only places they are
// cleared, so a restart, a test, a benchmark and a developer tool all start from the same
// state as a new process would.

namespace tessaly {

// Back to what a new process finds: V, G, P, C, the process flags and the settings cleared,
// the screen registry and the protocol's answer branches filled.
void resetProcess();
// What a restart clears (a fresh V, G and progress list); the process flags, settings and the
// counters stay (loading the progress sets the counters again).
void resetForRestart();

}  // namespace tessaly
