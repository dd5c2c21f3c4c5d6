/*
 * Chooses the desktop's HTTP, notification and secret storage backends from the runtime options
 * and hands each to the caller, who owns it.
 */
#include "runtime/http/curl_http.h"
#include "runtime/platform/backends.h"
#include "runtime/platform/sound_system.h"
#include "runtime/runtime.h"
#include "runtime/services/desktop_notifications.h"
#include "runtime/services/secret_store.h"

namespace rt {

std::unique_ptr<Http> makePlatformHttp(const RuntimeOptions& options, Loop& loop) {
  return std::make_unique<CurlHttp>(loop, CurlHttp::kDefaultTimeout, options.headless ? 100 : 0);
}

std::unique_ptr<Notifications> makePlatformNotifications(const RuntimeOptions& options, Loop& loop) {
  return makeDesktopNotifications(options, loop);
}

std::unique_ptr<SecretStore> makePlatformSecretStore(const RuntimeOptions& options) {
  if (options.secretService) return makeSecretServiceStore(options.secretSchema);
  return std::make_unique<NoSecretStore>();
}

void preparePlatformSound() { keepSoundLibrariesQuiet(); }

}  // namespace rt
