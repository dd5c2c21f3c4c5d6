#pragma once
#include "runtime/platform/device.h"

namespace tessaly {

// Handles a notification the player tapped (also the one the game was started with).
void notificationListener(const rt::LaunchNotification& event);
// Brings the notifications module up at start-up.
void initNotifications();

}  // namespace tessaly
