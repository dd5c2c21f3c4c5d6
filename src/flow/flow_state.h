#pragma once
// Start-up and account synchronisation.
// Part of V (flow/variables.h); resetFlowState sets it back to these defaults at every start.
#include <string>

namespace tessaly {

struct FlowState {
  // Screen geometry and layout units.
  std::string textDivider;

  // System events.
  std::string lastEventType;

  // Between matches: the ranking and its screen, the full progress view, the offers of lives
  // and gold, the level-up screen and the prize wheel.
  // Account synchronisation: lookups of the row this run created, while it cannot be found.
  int lookupsAfterCreating = 0;

  // Moving the game to another device.
  bool gameElsewhereOnServer = false;  // the player's game is kept on a device this one cannot open
  bool toldGameMovedAway = false;      // the old device's alert is shown once per start
};

extern FlowState flowState;

void resetFlowState();

}  // namespace tessaly
