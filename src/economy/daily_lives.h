#pragma once

namespace tessaly {

// Free lives on a new day when none are left (and the pending reminders are cancelled).
void addLivesEveryDayIfZero();

}  // namespace tessaly
