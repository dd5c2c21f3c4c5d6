#include "online/online_state.h"

namespace tessaly {

OnlineState onlineState;

void resetOnlineState() { onlineState = OnlineState{}; }

}  // namespace tessaly
