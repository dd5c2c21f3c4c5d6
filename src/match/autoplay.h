#pragma once
// Plays passages headless in automation mode on the virtual clock, for the developer tool, the
// tests and the benchmarks. Needs a runtime with the records loaded (V, G, P, C).
#include <cstddef>
#include <functional>
#include <string>

#include "match/passage_text.h"

namespace tessaly {

struct AutoplayResult {
  int passages = 0;     // completed in this run
  bool stuck = false;   // no passage completed for ten minutes of play
  double playedMs = 0;  // virtual time
  std::size_t versesRecorded = 0;
  int counterTotal = 0;  // the sum of C
  double score = 0, lives = 0, gold = 0, accuracy = 0;
  ReadingPosition position;
  int nextDays = 0;  // times the player, out of lives and gold, came back the next day
};

// Opens the match screen and plays until `passages` more passages are completed. Alerts are
// answered with their first button, as a player in a hurry would; the support prompt with "No";
// an offer of lives that nothing answers for five seconds is left until the next day.
AutoplayResult autoplay(int passages);

// The counters as the developer tool prints them, one per line.
std::string describe(const AutoplayResult& result);

}  // namespace tessaly
