#pragma once
// Reminders on a Linux desktop. While the game runs, a reminder that comes due is shown through
// the desktop's notification service (freedesktop notifications, through libnotify) and the
// game hears it as a phone app in the foreground would. Every reminder is also handed to the
// user's scheduler (reminder_scheduler.h), so that it is shown while the game is closed; the
// scheduled command waits on a lock that the running game holds, so a reminder is never shown
// twice. Pending reminders are kept in a small file of the documents folder, so a later run
// shows those that fall due while it runs and a cancel removes every job of earlier runs.
// With no notification service to show them, the backend is unavailable.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/id.h"
#include "runtime/services/notifications.h"
#include "runtime/services/reminder_scheduler.h"

namespace rt {

// What shows a notification on the desktop now.
class NotificationDisplay {
 public:
  virtual ~NotificationDisplay() = default;
  virtual bool ready() = 0;
  virtual bool show(const std::string& title, const std::string& text) = 0;
};

// libnotify, through the session's D-Bus; ready when a notification server answers.
std::unique_ptr<NotificationDisplay> makeLibnotifyDisplay(const std::string& appName);

class DesktopNotifications final : public Notifications {
 public:
  struct Parts {
    std::unique_ptr<NotificationDisplay> display;  // null: nothing can show reminders
    // Finds the user's scheduler when it is first needed; null: reminders only while the game runs.
    std::function<std::unique_ptr<ReminderScheduler>()> findScheduler;
    std::filesystem::path folder;  // holds the pending list and the lock
    std::string title = "Tessaly";
  };
  DesktopNotifications(Loop& loop, Parts parts);
  ~DesktopNotifications() override;

  bool available() override;
  void registerForPush() override;  // the desktop has no push service: no token comes
  std::optional<std::string> deviceToken() const override { return std::nullopt; }
  std::optional<std::string> schedule(const Reminder& reminder) override;
  void cancelAll() override;

  // What delivers reminders while the game is closed ("" when nothing does).
  std::string schedulerName() { return scheduler() ? scheduler()->name() : ""; }
  std::size_t pendingCount() const { return pending_.size(); }

  static constexpr const char* kPendingFile = ".reminders.json";
  static constexpr const char* kLockFile = ".reminders.lock";

 private:
  struct Pending {
    std::string id, text, job;
    std::chrono::system_clock::time_point due;
    TimerId timer;
  };
  void arm(Pending& pending);
  void deliver(const std::string& id);
  void load();
  void save() const;
  std::vector<std::string> deliverCommand(const std::string& text) const;
  ReminderScheduler* scheduler();

  Loop& loop_;
  Parts parts_;
  std::unique_ptr<ReminderScheduler> scheduler_;
  bool schedulerLooked_ = false;
  std::vector<Pending> pending_;
  int lockFd_ = -1;
  int nextId_ = 1;
  std::optional<bool> ready_;
};

struct RuntimeOptions;

// The backend a runtime starts with: windowed, libnotify and the user's scheduler in the
// documents folder; headless runs never reach the desktop, so there it is unavailable.
std::unique_ptr<Notifications> makeDesktopNotifications(const RuntimeOptions& options, Loop& loop);

}  // namespace rt
