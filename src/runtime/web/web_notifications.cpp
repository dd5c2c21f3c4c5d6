/*
 * Keeps the scheduled reminders by id while the page waits to show them, and turns each one shown
 * into an event on the loop. schedule() files the reminder and hands it to the page; the exported
 * hook brings the id back to shown(), which takes the entry out and emits it.
 */
#include "runtime/web/web_notifications.h"

#include <emscripten.h>

#include <utility>

#include "runtime/core/loop.h"
#include "runtime/web/page.h"

namespace rt {

namespace {

WebNotifications* live = nullptr;  // the page tells of a reminder shown through one exported hook

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tessaly_notification_shown(int id) {
  if (live) live->shown(id);
}

WebNotifications::WebNotifications(Loop& loop, std::string title) : loop_(loop), title_(std::move(title)) {
  live = this;
}

WebNotifications::~WebNotifications() {
  if (live == this) live = nullptr;
  tessaly_notifications_cancel();
}

bool WebNotifications::available() { return tessaly_notifications_allowed() != 0; }

void WebNotifications::registerForPush() {
  tessaly_notifications_ask();
  // The registration event follows without waiting for the player's answer to the question.
  loop_.after(0, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) emit(NotificationEvent{NotificationKind::Registration, 0, {}});
  });
}

std::optional<std::string> WebNotifications::schedule(const Reminder& reminder) {
  if (!available()) return std::nullopt;
  const int id = nextId_++;
  pending_[id] = reminder;
  // The page counts in milliseconds: 1.5 seconds become 1500.
  tessaly_notification_at(id, reminder.afterSeconds * 1000.0, title_.c_str(), reminder.text.c_str());
  return std::to_string(id);
}

void WebNotifications::cancelAll() {
  tessaly_notifications_cancel();
  pending_.clear();
}

void WebNotifications::shown(int id) {
  auto found = pending_.find(id);
  // An id cancelled or already told is ignored, so a reminder is emitted at most once.
  if (found == pending_.end()) return;
  NotificationEvent event{NotificationKind::Local, found->second.badge, found->second.text};
  pending_.erase(found);
  // Heard on the loop, as every event is.
  loop_.after(0, [this, event, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) emit(event);
  });
}

}  // namespace rt
