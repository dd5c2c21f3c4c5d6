#pragma once
// Push registration and the local reminders that bring the player back. The title screen calls
// notificationsOnTitleScreen each time it is built; the start installs the listener and hands
// over the notification the game was launched with.
#include <functional>

#include "runtime/platform/device.h"
#include "runtime/services/notifications.h"

namespace tessaly {

// Installs the listener for this start; `onReminderArrived` runs when a reminder comes in
// (the daily free lives, which live above this layer).
void initNotifications(std::function<void()> onReminderArrived);
// Installs the listener and runs the registration flow (the question on iOS and the desktop).
void notifications_init();
// (Re)schedules the fifteen reminders from now, replacing a pending series.
void setLocalNotificationForLivesRegenerate();
// A notification event: registration finished, a remote notification, a reminder arrived.
void notificationListener(const rt::NotificationEvent& event);
void notificationListener(const rt::LaunchNotification& launched);
// What the title screen does about notifications each time it is built: the first time in a
// run, waits (once a second) for the server record and starts the set-up; later on, schedules
// the series again for a player who said yes, so it never stays cancelled.
void notificationsOnTitleScreen();

}  // namespace tessaly
