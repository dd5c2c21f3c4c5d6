#include <libnotify/notify.h>

#include "runtime/platform/lazy_library.h"
#include "runtime/services/desktop_notifications.h"

namespace rt {

namespace {

// libnotify (and through it GLib and GDK's pixbuf loader) is opened when a reminder first
// needs the notification service, not with the program.
struct NotifyFunctions {
  decltype(&::notify_is_initted) isInitted;
  decltype(&::notify_init) init;
  decltype(&::notify_get_server_info) serverInfo;
  decltype(&::notify_notification_new) newNote;
  decltype(&::notify_notification_set_app_name) setAppName;
  decltype(&::notify_notification_show) show;
  decltype(&::g_free) free;
  decltype(&::g_error_free) freeError;
  decltype(&::g_object_unref) unref;
};

// Null when libnotify cannot be used: the display is then never ready.
const NotifyFunctions* notifyFunctions() {
  static const NotifyFunctions* const functions = []() -> const NotifyFunctions* {
    static LazyLibrary library("libnotify.so.4");
    static NotifyFunctions f{};
    const bool found = library.find("notify_is_initted", f.isInitted) && library.find("notify_init", f.init) &&
                       library.find("notify_get_server_info", f.serverInfo) &&
                       library.find("notify_notification_new", f.newNote) &&
                       library.find("notify_notification_set_app_name", f.setAppName) &&
                       library.find("notify_notification_show", f.show) && library.find("g_free", f.free) &&
                       library.find("g_error_free", f.freeError) && library.find("g_object_unref", f.unref);
    return found ? &f : nullptr;
  }();
  return functions;
}

class LibnotifyDisplay final : public NotificationDisplay {
 public:
  explicit LibnotifyDisplay(const std::string& appName) : appName_(appName) {}

  bool ready() override {
    const NotifyFunctions* notify = started();
    if (!notify) return false;
    char* name = nullptr;
    const bool answered = notify->serverInfo(&name, nullptr, nullptr, nullptr);
    notify->free(name);
    return answered;
  }

  bool show(const std::string& title, const std::string& text) override {
    const NotifyFunctions* notify = started();
    if (!notify) return false;
    NotifyNotification* note = notify->newNote(title.c_str(), text.c_str(), nullptr);
    notify->setAppName(note, appName_.c_str());
    GError* error = nullptr;
    const bool shown = notify->show(note, &error);
    if (error) notify->freeError(error);
    notify->unref(note);
    return shown;
  }

 private:
  // The library's functions once it is started for this program; null when it cannot be.
  const NotifyFunctions* started() {
    const NotifyFunctions* notify = notifyFunctions();
    if (!notify || (!notify->isInitted() && !notify->init(appName_.c_str()))) return nullptr;
    return notify;
  }

  std::string appName_;
};

}  // namespace

std::unique_ptr<NotificationDisplay> makeLibnotifyDisplay(const std::string& appName) {
  return std::make_unique<LibnotifyDisplay>(appName);
}

}  // namespace rt
