#pragma once
// Reminders through the Web Notifications API. Available only where the player has allowed
// the site's notifications; asked for when the game registers, as a phone asks on first use.
// A page shows a reminder only while it is open (in any tab, also hidden): there is no push
// service behind it, so no device token.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/services/notifications.h"

namespace rt {

class Loop;

class WebNotifications final : public Notifications {
 public:
  explicit WebNotifications(Loop& loop, std::string title);
  ~WebNotifications() override;

  bool available() override;
  void registerForPush() override;
  std::optional<std::string> deviceToken() const override { return std::nullopt; }
  std::optional<std::string> schedule(const Reminder& reminder) override;
  void cancelAll() override;

  // A reminder the page showed (called from JavaScript through the exported hook).
  void shown(int id);

 private:
  Loop& loop_;
  std::string title_;
  int nextId_ = 1;
  std::map<int, Reminder> pending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt
