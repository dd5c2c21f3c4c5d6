#pragma once
// The services whose backend differs by platform, made for the runtime: the desktop's
// (platform/desktop_backends.cpp) or the browser's (web/web_backends.cpp); the build compiles
// one of the two.
#include <memory>

namespace rt {

class Loop;
class Http;
class Notifications;
class SecretStore;
struct RuntimeOptions;

std::unique_ptr<Http> makePlatformHttp(const RuntimeOptions& options, Loop& loop);
std::unique_ptr<Notifications> makePlatformNotifications(const RuntimeOptions& options, Loop& loop);
std::unique_ptr<SecretStore> makePlatformSecretStore(const RuntimeOptions& options);
// Quiets what the platform's sound libraries print while the sound device is looked for.
void preparePlatformSound();

}  // namespace rt
