#include "match/pending_calls.h"

#include "base/diagnostics.h"
#include "base/screen_registry.h"
#include "base/variables.h"
#include "identity/facebook.h"
#include "runtime/core/trace.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"

namespace tessaly::pending {

void reportPage(int page) {
  zprint('D', "reportPage ", page, " (not built yet)");
  rt::trace("page", std::to_string(page));
}

void removeAd() {
  V.ad_D.remove();
  V.G_ad.remove();
}

void vibrate() { zprint('T', "vibrate (no vibration on this device)"); }
void disclaimerScreen() {
  zprint('T', "disclaimerScreen (not built yet)");
  rt::trace("screen", "disclaimerScreen");
}
void loginToFacebook(const std::string& followUp) {
  if (followUp == "afterConnectToFacebook_title") {
    tessaly::loginToFacebook([] { goToScreen("matchScreen", 10, {"L_afterFBconnectSuccessful"}); });
    return;
  }
  zprint('T', "loginToFacebook: unknown follow-up ", followUp);
  tessaly::loginToFacebook();
}

}  // namespace tessaly::pending
