#pragma once
// The platform's notification service: registration for push notifications with its device
// token, local reminders scheduled a number of seconds ahead, and the events that arrive
// (registration finished, a remote notification, a reminder that came due). The app icon's
// badge is the device's (platform/device.h). A device that cannot deliver reminders reports
// itself unavailable, as a phone whose player refused notifications would.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/clock.h"

namespace rt {

class Loop;

struct Reminder {
  double afterSeconds = 0;
  std::string text;
  int badge = 1;
  std::string sound;  // resource path; the desktop plays the system's own sound
};

enum class NotificationKind { Registration, Remote, Local };

struct NotificationEvent {
  NotificationKind kind = NotificationKind::Local;
  int badge = 0;
  std::string text;
};

class Notifications {
 public:
  using Listener = std::function<void(const NotificationEvent&)>;
  virtual ~Notifications() = default;
  // True when reminders can reach the player.
  virtual bool available() = 0;
  // Asks for a push registration; a Registration event follows on the loop.
  virtual void registerForPush() = 0;
  // The push token, once the service has one.
  virtual std::optional<std::string> deviceToken() const = 0;
  // Schedules a reminder; its id, or nothing when it cannot be delivered.
  virtual std::optional<std::string> schedule(const Reminder& reminder) = 0;
  // Cancels every pending reminder of the app.
  virtual void cancelAll() = 0;
  void setListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  void emit(const NotificationEvent& event) {
    if (listener_) listener_(event);
  }

 private:
  Listener listener_;
};

// The service as tests play it: everything is recorded, and the test says when a token
// arrives and when a reminder comes due.
class FakeNotifications final : public Notifications {
 public:
  explicit FakeNotifications(Loop& loop) : loop_(loop) {}
  struct Scheduled {
    std::string id;
    Reminder reminder;
    Millis scheduledAt = 0;  // run-time clock at scheduling
  };
  bool available() override { return deliverable; }
  void registerForPush() override;
  std::optional<std::string> deviceToken() const override { return token; }
  std::optional<std::string> schedule(const Reminder& reminder) override;
  void cancelAll() override {
    ++cancels;
    pending.clear();
  }
  // The first pending reminder comes due (it is removed and the listener hears it).
  bool deliverNext();
  // Any event, as the platform would send it.
  void arrive(const NotificationEvent& event) { emit(event); }

  bool deliverable = true;
  std::optional<std::string> token;  // the token the registration will find
  int registrations = 0, cancels = 0;
  std::vector<Scheduled> pending;

 private:
  Loop& loop_;
  int nextId_ = 1;
};

}  // namespace rt
