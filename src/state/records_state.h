#pragma once
// Run-time values beside the saved records: a new player's gold and lives, the verse count.
// Part of V (flow/variables.h); resetRecordsState sets it back to these defaults at every start.

namespace tessaly {

struct RecordsState {
  // Gold and lives of a new player: the device pair, and the pair used in the simulator.
  int defaultGold = 50, defaultLives = 7, defaultGoldSimulator = 50, defaultLivesSimulator = 7;

  // Verses counted as completed (the counters' total).
  int countedVerses = 0;

  // Development mode: passages play themselves (nothing in the game sets it).
  bool testAllVerses = false;
};

extern RecordsState recordsState;

void resetRecordsState();

}  // namespace tessaly
