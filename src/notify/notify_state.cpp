/*
 * Defines the one shared notifyState and its reset by whole assignment.
 */
#include "notify/notify_state.h"

namespace tessaly {

NotifyState notifyState;

void resetNotifyState() { notifyState = NotifyState{}; }

}  // namespace tessaly
