/*
 * Starts the player over in G and saves once, after all changes. Accuracy, blank counts and
 * reading place are filled only when absent, so existing ones survive.
 */
#include "state/reset_game.h"

#include "base/diagnostics.h"
#include "base/process_flags.h"
#include "state/gamer_record.h"
#include "state/records_state.h"
#include "state/saved_files.h"

namespace tessaly {

void resetGame() {
  zprint('a', "resetGame");
  if (G.accuracy.absent()) G.accuracy = 0;
  if (G.numberOfBlanksAttempted.absent()) G.numberOfBlanksAttempted = 0;
  if (G.numberOfBlanksFilledCorrectly.absent()) G.numberOfBlanksFilledCorrectly = 0;
  if (G.bookNumber.absent()) G.bookNumber = 43;
  if (G.chapter.absent()) G.chapter = 1;
  if (G.verse.absent()) G.verse = 1;
  G.score = 0;
  G.level = 1;
  // With testAllVerses set, even the simulator uses the device pair.
  const bool simulatorPair = processFlags.simulator && !recordsState.testAllVerses;
  const int lives = simulatorPair ? recordsState.defaultLivesSimulator : recordsState.defaultLives;
  const int gold = simulatorPair ? recordsState.defaultGoldSimulator : recordsState.defaultGold;
  G.lives = lives;
  // Gold is only raised: with a default of 50, 20 becomes 50 and 120 stays.
  if (G.goldCoins.number() < gold) G.goldCoins = gold;
  saveGame();
}

}  // namespace tessaly
