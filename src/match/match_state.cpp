/*
 * Owns the one match record and resets it by whole assignment.
 */
#include "match/match_state.h"

namespace tessaly {

MatchState matchState;

void resetMatchState() { matchState = MatchState{}; }

}  // namespace tessaly
