#pragma once
// Reminders and the wait for the server record.
// Part of V (flow/variables.h); resetNotifyState sets it back to these defaults at every start.
#include <functional>

#include "runtime/core/clock.h"

namespace tessaly {

struct NotifyState {
  rt::TimerId notificationWaitTimer;        // the title screen's wait for the server record
  std::function<void()> onReminderArrived;  // the daily free lives, when a reminder comes in
};

extern NotifyState notifyState;

void resetNotifyState();

}  // namespace tessaly
