/*
 * Records reminders and registrations in memory and plays their events back to the listener on
 * request.
 */
#include "runtime/services/notifications.h"

#include "runtime/core/loop.h"

namespace rt {

void FakeNotifications::registerForPush() {
  ++registrations;
  // Emitted from the loop, so the listener never runs inside the caller's registration call.
  loop_.after(0, [this] { emit(NotificationEvent{NotificationKind::Registration, 0, {}}); });
}

std::optional<std::string> FakeNotifications::schedule(const Reminder& reminder) {
  if (!deliverable) return std::nullopt;
  std::string id = std::to_string(nextId_++);
  pending.push_back(Scheduled{id, reminder, loop_.now()});
  return id;
}

bool FakeNotifications::deliverNext() {
  if (pending.empty()) return false;
  // Copied and erased before emitting, so a listener may schedule or cancel without disturbing
  // this delivery.
  const Scheduled due = pending.front();
  pending.erase(pending.begin());
  emit(NotificationEvent{NotificationKind::Local, due.reminder.badge, due.reminder.text});
  return true;
}

}  // namespace rt
