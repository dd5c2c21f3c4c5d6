#include "flow/variables.h"

namespace tessaly {

const Variables V{layoutUnits, screenGroups, baseState,  bibleTables,  recordsState,
                  audioState,  effectsState, uiState,    onlineState,  identityState,
                  notifyState, economyState, matchState, screensState, flowState};

void Variables::reset() const {
  resetLayoutUnits();
  resetScreenGroups();
  resetBaseState();
  resetBibleTables();
  resetRecordsState();
  resetAudioState();
  resetEffectsState();
  resetUiState();
  resetOnlineState();
  resetIdentityState();
  resetNotifyState();
  resetEconomyState();
  resetMatchState();
  resetScreensState();
  resetFlowState();
}

}  // namespace tessaly
