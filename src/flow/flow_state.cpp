/*
 * Defines the start-up state and resets it by assigning a default-built value.
 */
#include "flow/flow_state.h"

namespace tessaly {

FlowState flowState;

void resetFlowState() { flowState = FlowState{}; }

}  // namespace tessaly
