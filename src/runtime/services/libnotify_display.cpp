/*
 * Shows desktop notifications through libnotify. Asking for readiness and showing a message each
 * initialise the library when needed, so neither has to come first and a failed start is tried
 * again on the next call.
 */
#include <libnotify/notify.h>

#include "runtime/services/desktop_notifications.h"

namespace rt {

namespace {

class LibnotifyDisplay final : public NotificationDisplay {
 public:
  explicit LibnotifyDisplay(const std::string& appName) : appName_(appName) {}

  bool ready() override {
    if (!notify_is_initted() && !notify_init(appName_.c_str())) return false;
    char* name = nullptr;
    // Initialising does not prove that a notification daemon is running; asking for its details
    // needs a reply from it.
    const bool answered = notify_get_server_info(&name, nullptr, nullptr, nullptr);
    g_free(name);
    return answered;
  }

  bool show(const std::string& title, const std::string& text) override {
    if (!notify_is_initted() && !notify_init(appName_.c_str())) return false;
    NotifyNotification* note = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    notify_notification_set_app_name(note, appName_.c_str());
    GError* error = nullptr;
    const bool shown = notify_notification_show(note, &error);
    // The caller learns only whether it was shown, so the error's text is dropped.
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(note));
    return shown;
  }

 private:
  std::string appName_;
};

}  // namespace

std::unique_ptr<NotificationDisplay> makeLibnotifyDisplay(const std::string& appName) {
  return std::make_unique<LibnotifyDisplay>(appName);
}

}  // namespace rt
