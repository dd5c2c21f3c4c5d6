#pragma once
#include "runtime/platform/device.h"

namespace tessaly {

// Handles a notification the player tapped (also the one the game was started with).
void notificationListener(const rt::LaunchNotification& event);
// Brings the notifications module up at start-up.
void initNotifications();
// Asks the player about reminders once the server record is known (from the title screen).
void notifications_init();

}  // namespace tessaly
