/*
 * Holds the one shared EffectsState and replaces it whole on reset.
 */
#include "effects/effects_state.h"

namespace tessaly {

EffectsState effectsState;

void resetEffectsState() { effectsState = EffectsState{}; }

}  // namespace tessaly
