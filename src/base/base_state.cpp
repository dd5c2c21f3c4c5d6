/*
 * Holds the base layer's one shared state, rebuilt whole on reset.
 */
#include "base/base_state.h"

namespace tessaly {

BaseState baseState;

void resetBaseState() { baseState = BaseState{}; }

}  // namespace tessaly
