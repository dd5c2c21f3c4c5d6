/*
 * Reads and clears the record of the reminder series in G.
 */
#include "state/pending_reminders.h"

#include "base/diagnostics.h"
#include "runtime/runtime.h"
#include "runtime/services/notifications.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

bool reminderSeriesRecorded() { return !G.localNotifications.absent() && !(G.localNotifications == "none"); }

bool cancelPendingReminders() {
  if (!reminderSeriesRecorded()) return false;
  auto& service = rt::app().notifications();
  // Without the service the record stays, so a later call can still cancel the series.
  if (!service.available()) return false;
  zprint('e', "cancelling the pending reminders, first id ", G.localNotifications.text());
  service.cancelAll();
  // Marked and saved at once, so that a restart does not find the cancelled series still recorded.
  G.localNotifications = "none";
  saveGame();
  return true;
}

}  // namespace tessaly
