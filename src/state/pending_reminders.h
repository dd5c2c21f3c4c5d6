#pragma once
// The pending reminder series as the gamer record knows it (G.localNotifications holds the id
// of its first reminder, "none" when none is pending). Both the daily free lives and the
// scheduling of a new series take the old one down through here.
namespace tessaly {

// True when a series is recorded.
bool reminderSeriesRecorded();
// When a series is recorded and the notification service is available: every pending reminder
// is cancelled, G.localNotifications becomes "none" and the record is saved. True when it did.
bool cancelPendingReminders();

}  // namespace tessaly
