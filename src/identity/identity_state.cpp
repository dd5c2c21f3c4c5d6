/*
 * Defines the shared sign-in state and resets it as a whole.
 */
#include "identity/identity_state.h"

namespace tessaly {

IdentityState identityState;

void resetIdentityState() { identityState = IdentityState{}; }

}  // namespace tessaly
