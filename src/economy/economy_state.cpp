/*
 * Holds the one shared EconomyState and replaces it whole on reset.
 */
#include "economy/economy_state.h"

namespace tessaly {

EconomyState economyState;

void resetEconomyState() { economyState = EconomyState{}; }

}  // namespace tessaly
