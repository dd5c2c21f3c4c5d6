#include "economy/daily_lives.h"

#include "base/diagnostics.h"
#include "state/pending_reminders.h"

namespace tessaly {

// The free lives themselves come with the economy; the pending reminders are taken down here
// already, so that the title screen, a resume and an arriving reminder start the series afresh.
void addLivesEveryDayIfZero() {
  zprint('L', "addLivesEveryDayIfZero (free lives not built yet)");
  cancelPendingReminders();
}

}  // namespace tessaly
