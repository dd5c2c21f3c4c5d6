#include "runtime/platform/backends.h"
#include "runtime/runtime.h"
#include "runtime/services/secret_store.h"
#include "runtime/web/fetch_http.h"
#include "runtime/web/web_notifications.h"
#include "runtime/web/web_secret_store.h"

namespace rt {

std::unique_ptr<Http> makePlatformHttp(const RuntimeOptions&, Loop& loop) { return std::make_unique<FetchHttp>(loop); }

std::unique_ptr<Notifications> makePlatformNotifications(const RuntimeOptions& options, Loop& loop) {
  return std::make_unique<WebNotifications>(loop, options.windowTitle);
}

// Headless runs in the page (the checks) keep nothing of the kind, as on the desktop.
std::unique_ptr<SecretStore> makePlatformSecretStore(const RuntimeOptions& options) {
  if (options.headless) return std::make_unique<NoSecretStore>();
  return makeBrowserSecretStore();
}

void preparePlatformSound() {}  // the browser's audio says nothing of its own

}  // namespace rt
