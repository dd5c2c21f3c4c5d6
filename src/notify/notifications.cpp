#include "notify/notifications.h"

#include "base/diagnostics.h"

namespace tessaly {

// Not built yet: reminders come with the notifications subsystem.
void notificationListener(const rt::LaunchNotification& event) {
  zprint('e', "notificationListener (not built yet):", event.kind, " badge:", event.badge);
}

void initNotifications() { zprint('e', "notifications module (not built yet)"); }
void notifications_init() { zprint('e', "notifications_init (not built yet)"); }

}  // namespace tessaly
