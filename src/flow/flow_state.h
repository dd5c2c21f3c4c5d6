#pragma once
// Start-up and account synchronisation.
// Part of V (flow/variables.h); resetFlowState sets it back to these defaults at every start.
#include <string>

namespace tessaly {

struct FlowState {
  std::string textDivider;
  std::string lastEventType;  // of the system events

  // Account synchronisation: lookups of the row this run created, while it cannot be found.
  int lookupsAfterCreating = 0;

  // Moving the game to another device.
  bool gameElsewhereOnServer = false;  // the player's game is kept on a device this one cannot open
  bool toldGameMovedAway = false;      // the old device's alert is shown once per start
};

extern FlowState flowState;

void resetFlowState();

}  // namespace tessaly
