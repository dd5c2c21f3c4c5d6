/*
 * Binds V to the state objects of the layers and resets them together. V holds references only, so
 * a change made through it is seen by code that uses a part directly.
 */
#include "flow/variables.h"

#include "audio/audio_state.h"
#include "base/base_state.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "economy/economy_state.h"
#include "effects/effects_state.h"
#include "flow/flow_state.h"
#include "identity/identity_state.h"
#include "match/match_state.h"
#include "notify/notify_state.h"
#include "online/online_state.h"
#include "screens/screens_state.h"
#include "state/bible_tables.h"
#include "state/records_state.h"
#include "ui/ui_state.h"

namespace tessaly {

// The order must match the members of Variables. A new part needs a member, a place here and a
// call in reset, or its values would outlive a restart.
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
